// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the game's boxes over a game-coloured screen, checks their pixels and leaves the pictures
// in the temporary folder (hennix-dialogs/) to be looked at.
#include <gtest/gtest.h>

#include "help_texts.h"
#include "picture_files.h"
#include "renderer_suite.h"
#include "toolkit/canvas.h"
#include "toolkit/dialog_layout.h"
#include "toolkit/message_box.h"
#include "toolkit/text.h"

using namespace toolkit;
using namespace toolkit_text_test;

namespace {

constexpr uint32_t GameYellow = rgb(255, 236, 64);

struct Screen {
    Bitmap pixels { 1024, 768, GameYellow };
    platform::FrameBuffer frame() { return { pixels.pixels.data(), pixels.width, pixels.height, pixels.width }; }
};

int red(uint32_t p)
{
    return int(p >> 16 & 0xFF);
}
int green(uint32_t p)
{
    return int(p >> 8 & 0xFF);
}
int blue(uint32_t p)
{
    return int(p & 0xFF);
}

class DialogPicturesTest : public RendererSuite {
protected:
    // Counts the icon's pixels that pass the test.
    template <class Test> static int iconPixels(const Screen& screen, const MessageDialog& dialog, Test test)
    {
        const Rect icon = dialog.layout().iconArea;
        int count = 0;
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x)
                count += test(screen.pixels.at(dialog.bounds().x + icon.x + x, dialog.bounds().y + icon.y + y)) ? 1 : 0;
        return count;
    }
};

struct BoxCase {
    const char* file;
    std::string caption;
    std::string text;
    unsigned flags;
};

TEST_F(DialogPicturesTest, GameBoxesLookLikeDesktopBoxes)
{
    const BoxCase cases[] = {
        { "dialog-help.png", helpCaption(), helpText(), box::SystemModal | box::IconInformation },
        { "dialog-game-over.png", gameOverCaption(), gameOverText(), box::SystemModal | box::IconWarning },
        { "dialog-error.png", errorCaption, errorText, box::IconError },
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.file);
        Screen screen;
        const MessageDialog dialog(text(), c.caption, c.text, c.flags, { 1024, 768 });
        Canvas canvas(screen.frame(), { 0, 0, 1024, 768 });
        dialog.draw(canvas);
        savePicture(screen.pixels, c.file);

        const Rect b = dialog.bounds();
        const Rect drawn = dialog.drawnArea();
        // Nothing outside the box and its shadow is touched; the shadow darkens what lies below the box.
        EXPECT_EQ(screen.pixels.at(drawn.x - 1, drawn.y - 1), GameYellow);
        EXPECT_EQ(screen.pixels.at(drawn.right(), drawn.bottom()), GameYellow);
        const uint32_t underBox = screen.pixels.at(b.x + b.width / 2, b.bottom() + 2);
        EXPECT_LT(red(underBox), red(GameYellow));
        EXPECT_GT(red(underBox), 128) << "a soft shadow, not a black line";
        // The title bar is in the accent colour, with the caption in white on it.
        const Rect title = dialog.layout().titleBar;
        EXPECT_EQ(screen.pixels.at(b.x + title.right() - 3, b.y + title.y + 2), rgb(0, 120, 215));

        const auto isBlue = [](uint32_t p) { return blue(p) > 150 && red(p) < 60; };
        const auto isYellow = [](uint32_t p) { return red(p) > 220 && green(p) > 160 && blue(p) < 60; };
        const auto isRed = [](uint32_t p) { return red(p) > 200 && green(p) < 60 && blue(p) < 80; };
        const auto isWhite = [](uint32_t p) { return red(p) > 240 && green(p) > 240 && blue(p) > 240; };
        const auto isBlack = [](uint32_t p) { return red(p) < 40 && green(p) < 40 && blue(p) < 40; };
        const int area = 32 * 32;
        switch (c.flags & 0xF0) {
        case box::IconInformation:
            EXPECT_GT(iconPixels(screen, dialog, isBlue), area / 2);
            EXPECT_EQ(iconPixels(screen, dialog, isYellow), 0);
            break;
        case box::IconWarning:
            EXPECT_GT(iconPixels(screen, dialog, isYellow), area / 3);
            EXPECT_GT(iconPixels(screen, dialog, isBlack), 20) << "the exclamation mark";
            break;
        case box::IconError:
            EXPECT_GT(iconPixels(screen, dialog, isRed), area / 2);
            EXPECT_GT(iconPixels(screen, dialog, isWhite), 20) << "the cross";
            break;
        }
    }
}

TEST_F(DialogPicturesTest, OkButtonShowsHoverAndPress)
{
    MessageDialog dialog(text(), errorCaption, errorText, box::IconError, { 1024, 768 });
    const Rect ok = dialog.okButton();
    const Point centre { ok.x + ok.width / 2, ok.y + ok.height / 2 };
    const auto faceAfter = [&](const char* file) {
        Screen screen;
        Canvas canvas(screen.frame(), { 0, 0, 1024, 768 });
        dialog.draw(canvas);
        savePicture(screen.pixels, file);
        return screen.pixels.at(ok.x + 4, ok.y + 4);
    };
    const uint32_t normal = faceAfter("dialog-error-ok.png");
    dialog.pointerMove(centre);
    const uint32_t hot = faceAfter("dialog-error-ok-hover.png");
    dialog.buttonDown(MouseButton::Left, centre);
    const uint32_t pressed = faceAfter("dialog-error-ok-pressed.png");
    dialog.pointerMove({ ok.x - 20, centre.y });
    const uint32_t pressedOutside = faceAfter("dialog-error-ok-pressed-outside.png");
    EXPECT_NE(hot, normal);
    EXPECT_NE(pressed, hot);
    EXPECT_EQ(pressedOutside, normal) << "held but outside, the button looks up again";
    EXPECT_FALSE(dialog.closed());
}

TEST_F(DialogPicturesTest, DrawingKeepsToTheClip)
{
    const MessageDialog dialog(text(), helpCaption(), helpText(), box::IconInformation, { 1024, 768 });
    Screen screen;
    const Rect clip { dialog.bounds().x + 40, dialog.bounds().y + 40, 100, 100 };
    Canvas canvas(screen.frame(), clip);
    dialog.draw(canvas);
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            if (!clip.contains(x, y)) {
                ASSERT_EQ(screen.pixels.at(x, y), GameYellow) << x << "," << y;
            }
        }
    }
}

} // namespace
