// SPDX-License-Identifier: GPL-3.0-or-later
// A window on the headless backend, driven directly: the test advances the clock with
// sleep() and dispatches with processMessages().
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/picture.h"

struct ToolkitFixture : ::testing::Test {
    platform::headless::HeadlessPlatform desktop{{800, 600}};
    toolkit::Application app{desktop};
    toolkit::Form form{app, "Form", {0, 0, 800, 600}};

    void showWindow() { app.showMainWindow(); }
    // Lets virtual time pass, then dispatches what fell due.
    void pass(uint32_t ms)
    {
        desktop.sleep(ms);
        app.processMessages();
    }
    uint32_t pixel(int x, int y) const { return desktop.pixel(x, y) & 0xFFFFFFu; }
};

// The window over a disabled background picture, which lets input through to the form, and a record
// of what the form and the elements the test wires up report, one line each ("enter Upper").
struct InputRecordFixture : ToolkitFixture {
    std::vector<std::string> seen;
    toolkit::Picture& background = form.make<toolkit::Picture>("Background", toolkit::Rect{0, 0, 800, 600});

    InputRecordFixture()
    {
        background.setEnabled(false);
        form.onMouseEnter = [this](toolkit::Form&, toolkit::Element* e) { seen.push_back("enter " + (e ? e->name() : std::string("none"))); };
    }
};
