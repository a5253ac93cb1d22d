// SPDX-License-Identifier: GPL-3.0-or-later
// A window on the headless backend, driven directly: the test advances the clock with
// sleep() and dispatches with processMessages().
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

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
