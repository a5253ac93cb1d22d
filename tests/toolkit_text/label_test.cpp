// SPDX-License-Identifier: GPL-3.0-or-later
// Labels with real fonts on the headless backend.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_platform.h"
#include "toolkit/application.h"
#include "toolkit/colors.h"
#include "toolkit/form.h"
#include "toolkit/label.h"

using namespace toolkit;

namespace {

std::vector<uint32_t> framePixels(platform::Platform& desktop)
{
    const platform::FrameBuffer frame = desktop.frame();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < frame.height; ++y)
        pixels.insert(pixels.end(), frame.row(y), frame.row(y) + frame.width);
    return pixels;
}

// A window-sized label whose caption changes (as the countdown between levels does): only the old
// and the new text are drawn again, and the window then looks as if it had been drawn whole. A
// mark put into the frame far from the text shows what was drawn again.
TEST(LabelTest, ANewCaptionRedrawsOnlyTheTextAndLooksAsIfDrawnWhole)
{
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        platform::headless::HeadlessPlatform desktop{{800, 600}};
        Application app{desktop};
        Form form{app, "Form", {0, 0, 800, 600}};
        form.setColor(colors::Navy);
        Label& label = form.make<Label>("Countdown", Rect{0, 0, 10, 10});
        label.setFont(Font{"Arial", 120, true, colors::Green});
        label.setColor(rgb(255, 255, 224));
        label.setTransparent(transparent);
        label.setAlignment(HorizontalAlignment::Center);
        label.setLayout(VerticalLayout::Center);
        label.setAlignClient(true);
        label.setCaption("(((((2)))))");
        app.showMainWindow();

        const uint32_t mark = rgb(255, 0, 255);
        desktop.frame().row(5)[5] = mark;
        for (const char* caption : {" ((((2)))) ", "     2     ", "(((((3)))))", ""}) {
            SCOPED_TRACE(caption);
            label.setCaption(caption);
            form.repaintNow();
            ASSERT_EQ(desktop.frame().row(5)[5], mark) << "drawn again far from the text";
            std::vector<uint32_t> updated = framePixels(desktop);
            form.invalidateAll();
            form.repaintNow();
            std::vector<uint32_t> whole = framePixels(desktop);
            updated[5 * 800 + 5] = whole[5 * 800 + 5];
            EXPECT_TRUE(updated == whole) << "the changed parts differ from the window drawn whole";
            desktop.frame().row(5)[5] = mark;
        }
    }
}

} // namespace
