// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer entering a hen catches it only when the game is idle: never behind a message box,
// inside Delay, or inside a handler that dispatches messages itself.
#include <gtest/gtest.h>

#include "support/play.h"
#include "toolkit/message_box.h"
#include "toolkit/button.h"

namespace {

using namespace play;
using platform::MouseButton;

// Wraps every event handler of the window, counting the handlers that run at each moment, and
// records the pointer-enter notifications that arrive while one runs.
class NestingProbe {
public:
    explicit NestingProbe(TGameForm& form)
    {
        for (toolkit::Element* element : form.elements()) {
            wrap(element->onMouseMove);
            wrap(element->onMouseDown);
            wrap(element->onMouseUp);
            if (auto* button = dynamic_cast<toolkit::Button*>(element))
                wrap(button->onClick);
        }
        for (Timer* timer : {form.MoveTimer, form.EnableTimer, form.ProcessMessageTimer, form.ZeitTimer, form.StartTimer})
            wrap(timer->onTimer);
        wrap(form.onKeyDown);
        wrap(form.onMouseMove);
        wrap(form.onMouseUp);
        form.onMouseEnter = [this, inner = form.onMouseEnter](toolkit::Form& window, Element* entered) {
            if (depth_ > 0)
                nested.push_back(entered ? entered->name() : "the window");
            else
                ++idle;
            Running running(depth_);
            inner(window, entered);
        };
    }

    std::vector<std::string> nested;  // what the pointer entered while a handler ran
    int idle = 0;                     // notifications from the idle loop

private:
    struct Running {
        int& depth;
        explicit Running(int& d) : depth(d) { ++depth; }
        ~Running() { --depth; }
    };
    template <class Signature> void wrap(std::function<Signature>& handler)
    {
        if (!handler)
            return;
        handler = [this, inner = handler](auto&&... args) {
            Running running(depth_);
            inner(std::forward<decltype(args)>(args)...);
        };
    }
    int depth_ = 0;
};

// A round with the about box, catches by pointer and by key, a level change, a ball hit and the
// end of the game: the pointer-enter check runs throughout, and only from the idle loop.
TEST(PointerEnter, RunsOnlyWhenTheGameIsIdle)
{
    // The probe outlives the game, whose handlers may still unwind when the test stops early.
    std::optional<NestingProbe> probe;
    GameDriver game;
    startRound(game);
    TGameForm& form = game.form();
    probe.emplace(form);

    // The about box over a round: a hen under the pointer behind it is not caught.
    game.keyDown(vk::function(9));  // any key opens the touch gate
    game.click(*form.StartExitButton, MouseButton::Right);
    settle(game);
    ASSERT_TRUE(game.box());
    Picture* hen = form.Image4;
    const std::optional<Point> onHen = touchPoint(form, *hen);
    ASSERT_TRUE(onHen);
    game.moveTo(onHen->x, onHen->y);
    game.runFor(500);
    EXPECT_TRUE(hen->visible()) << "caught behind the box";
    EXPECT_EQ(game.state().HensLeft, 8);
    game.answerBox();
    game.runFor(100);
    EXPECT_EQ(game.box(), nullptr);

    // Catches, a countdown and a new level; a ball in level 3 and its hit.
    playToLevel(game, 3);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    Picture* ball = nullptr;
    for (Picture* candidate : form.hens())
        if (!ball && touchHen(game, *candidate))
            ball = candidate;
    ASSERT_TRUE(ball);
    ASSERT_EQ(ball->hint(), "");
    game.runFor(1500);
    ASSERT_TRUE(touchHen(game, *ball));
    game.runFor(5000);
    ASSERT_EQ(game.state().Lives, 2);

    // Stop, the pause before the game-over box, the box and the quit sequence.
    game.keyDown(vk::Escape);
    game.runFor(1600);
    ASSERT_TRUE(game.box());
    game.answerBox();
    game.runFor(100);
    ASSERT_TRUE(game.finished());

    EXPECT_GT(probe->idle, 0);
    EXPECT_EQ(probe->nested, std::vector<std::string>{});
}

} // namespace
