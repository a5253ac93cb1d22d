// SPDX-License-Identifier: GPL-3.0-or-later
// Fingers from SDL become finger events in window pixels, and the mouse events that only echo a
// finger (SDL's own, the X server's emulated pointer on X11 and through Xwayland) are left out,
// so a tap arrives once.
#include <gtest/gtest.h>

#include "platform/sdl/touch_input.h"

namespace {

using platform::Event;
using platform::TouchInput;

SDL_TouchFingerEvent finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_TouchFingerEvent e{};
    e.type = type;
    e.touchId = 5;
    e.fingerId = id;
    e.x = x;
    e.y = y;
    return e;
}

SDL_Event mouse(Uint32 type, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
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

// The order the X server sends its emulated pointer in, around the touch, through Xwayland.
TEST(TouchInput, ATapsEchoesAreLeftOutAndTheMouseGoesOnAfterIt)
{
    for (bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "pointer locked" : "desktop's pointer");
        TouchInput touch;
        ASSERT_TRUE(touch.finger(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), 800, 600));
        EXPECT_FALSE(touch.takeMouse(mouse(SDL_MOUSEMOTION), relative));
        EXPECT_FALSE(touch.takeMouse(mouse(SDL_MOUSEBUTTONDOWN), relative));
        EXPECT_FALSE(touch.takeMouse(mouse(SDL_MOUSEMOTION, SDL_TOUCH_MOUSEID), relative));
        ASSERT_TRUE(touch.finger(finger(SDL_FINGERUP, 1, 0.5f, 0.5f), 800, 600));
        EXPECT_FALSE(touch.takeMouse(mouse(SDL_MOUSEBUTTONUP), relative)) << "a lift's echo after the lift";
        // The mouse afterwards: the first move natively comes from a stale place.
        EXPECT_EQ(touch.takeMouse(mouse(SDL_MOUSEMOTION), relative), !relative);
        EXPECT_TRUE(touch.takeMouse(mouse(SDL_MOUSEMOTION), relative));
        EXPECT_TRUE(touch.takeMouse(mouse(SDL_MOUSEBUTTONDOWN), relative));
        EXPECT_TRUE(touch.takeMouse(mouse(SDL_MOUSEBUTTONUP), relative));
    }
}

TEST(TouchInput, AMouseButtonHeldBeforeATouchIsStillReleased)
{
    TouchInput touch;
    EXPECT_TRUE(touch.takeMouse(mouse(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT), false));
    ASSERT_TRUE(touch.finger(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), 800, 600));
    ASSERT_TRUE(touch.finger(finger(SDL_FINGERUP, 1, 0.5f, 0.5f), 800, 600));
    EXPECT_TRUE(touch.takeMouse(mouse(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_RIGHT), false));
    EXPECT_FALSE(touch.takeMouse(mouse(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_RIGHT), false)) << "released once";
}

} // namespace
