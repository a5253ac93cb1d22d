// SPDX-License-Identifier: GPL-3.0-or-later
// Fingers from SDL become finger events in window pixels, and the mouse events that only echo a
// finger (SDL's own, the X server's emulated pointer on X11 and through Xwayland) are left out,
// so a tap arrives once.
#include <gtest/gtest.h>

#include "platform/sdl/touch_input.h"

namespace {

using platform::Event;
using platform::TouchInput;

SDL_TouchFingerEvent finger(Uint32 type, SDL_FingerID id, float x, float y, Uint32 at = 1000)
{
    SDL_TouchFingerEvent e{};
    e.type = type;
    e.timestamp = at;
    e.touchId = 5;
    e.fingerId = id;
    e.x = x;
    e.y = y;
    return e;
}

SDL_Event mouse(Uint32 type, Uint32 at, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
    e.common.timestamp = at;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
    } else {
        e.button.which = which;
        e.button.button = button;
    }
    return e;
}

TEST(TouchInput, FingersBecomeFingerEventsInWindowPixels)
{
    TouchInput touch;
    const auto down = touch.finger(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), 1024, 768);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, Event::Type::FingerDown);
    EXPECT_EQ(down->finger, 7);
    EXPECT_EQ(down->x, 512);
    EXPECT_EQ(down->y, 192);
    const auto edge = touch.finger(finger(SDL_FINGERMOTION, 7, 1.0f, 1.2f), 1024, 768);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->type, Event::Type::FingerMove);
    EXPECT_EQ(edge->x, 1023) << "held on the window";
    EXPECT_EQ(edge->y, 767);
    const auto up = touch.finger(finger(SDL_FINGERUP, 7, 0.1f, 0.1f), 1024, 768);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, Event::Type::FingerUp);
    EXPECT_FALSE(touch.touching());
    // A finger that is not down moves and lifts nothing.
    EXPECT_FALSE(touch.finger(finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), 1024, 768));
    EXPECT_FALSE(touch.finger(finger(SDL_FINGERUP, 8, 0.1f, 0.1f), 1024, 768));
}

// The order the X server sends its emulated pointer in around a tap, through Xwayland on mutter
// 43: the press while the finger is down, the move to the lift (a pixel off) and the release
// after the lift, at the lift's time.
TEST(TouchInput, ATapsEchoesAreLeftOutAndTheMouseGoesOnAfterIt)
{
    for (bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "pointer locked" : "desktop's pointer");
        TouchInput touch;
        ASSERT_TRUE(touch.finger(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, 7063), 800, 600));
        EXPECT_FALSE(touch.takeMouse(mouse(SDL_MOUSEBUTTONDOWN, 7063), relative));
        EXPECT_FALSE(touch.takeMouse(mouse(SDL_MOUSEMOTION, 7100, SDL_TOUCH_MOUSEID), relative));
        ASSERT_TRUE(touch.finger(finger(SDL_FINGERUP, 1, 0.5f, 0.5f, 7193), 800, 600));
        EXPECT_FALSE(touch.takeMouse(mouse(SDL_MOUSEMOTION, 7193), relative)) << "the move to the lift";
        EXPECT_FALSE(touch.takeMouse(mouse(SDL_MOUSEBUTTONUP, 7193), relative)) << "the release";
        // The mouse afterwards: its first move comes from where the desktop's pointer was, a
        // stale place natively (left out), the desktop's own through Xwayland (marked).
        EXPECT_EQ(touch.takeMouse(mouse(SDL_MOUSEMOTION, 9000), relative), !relative);
        EXPECT_EQ(touch.mouseBack(), !relative);
        EXPECT_TRUE(touch.takeMouse(mouse(SDL_MOUSEMOTION, 9010), relative));
        EXPECT_FALSE(touch.mouseBack()) << "only the first";
        EXPECT_TRUE(touch.takeMouse(mouse(SDL_MOUSEBUTTONDOWN, 9020), relative));
        EXPECT_TRUE(touch.takeMouse(mouse(SDL_MOUSEBUTTONUP, 9100), relative));
    }
}

// SDL marks the mouse events it makes of a touch; they are never taken, even where the finger's
// own events came too long before for an echo (or never came).
TEST(TouchInput, SdlsMouseEventsMadeOfATouchAreNeverTaken)
{
    TouchInput touch;
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(touch.takeMouse(mouse(type, 5000, SDL_TOUCH_MOUSEID), false));
    }
    EXPECT_TRUE(touch.takeMouse(mouse(SDL_MOUSEBUTTONDOWN, 6000), false)) << "the mouse's own press";
    EXPECT_TRUE(touch.takeMouse(mouse(SDL_MOUSEBUTTONUP, 6100), false));
}

TEST(TouchInput, AMouseButtonHeldBeforeATouchIsStillReleased)
{
    TouchInput touch;
    EXPECT_TRUE(touch.takeMouse(mouse(SDL_MOUSEBUTTONDOWN, 500, 0, SDL_BUTTON_RIGHT), false));
    ASSERT_TRUE(touch.finger(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, 1000), 800, 600));
    ASSERT_TRUE(touch.finger(finger(SDL_FINGERUP, 1, 0.5f, 0.5f, 1100), 800, 600));
    EXPECT_TRUE(touch.takeMouse(mouse(SDL_MOUSEBUTTONUP, 2000, 0, SDL_BUTTON_RIGHT), false));
    EXPECT_FALSE(touch.takeMouse(mouse(SDL_MOUSEBUTTONUP, 2100, 0, SDL_BUTTON_RIGHT), false)) << "released once";
}

} // namespace
