// SPDX-License-Identifier: GPL-3.0-or-later
// One game per desktop: a second start on the same display brings the running game to the front and
// ends at once with 0 and one line on standard output; a game that was killed does not keep the next
// start out.
#include <signal.h>

#include "game_test.h"
#include "session_common.h"

namespace e2e {
namespace {

class OneGameTest : public GameTest {
protected:
    std::unique_ptr<Process> startAgain(const std::string& log)
    {
        SpawnOptions options;
        options.env = x().clientEnvironment();
        options.env.push_back("SDL_AUDIODRIVER=dummy");
        options.log = (x().folder() / log).string();
        return std::make_unique<Process>(std::vector<std::string>{HENNIX_PROGRAM}, options);
    }

    bool inFront(pid_t pid, Millis limit)
    {
        const auto end = Clock::now() + limit;
        for (;;) {
            const auto window = x().windowOf(pid);
            if (window && window->bounds.width == x().width() && x().activeWindow() == window->id) {
                return true;
            }
            if (Clock::now() >= end) {
                return false;
            }
            sleepFor(20ms);
        }
    }
};

TEST_F(OneGameTest, ASecondStartHandsOverAndAKilledGameBlocksNothing)
{
    startGame(1024, 768, true);
    ASSERT_TRUE(waitForScreen("status-corner", 15s, scene::statusCornerShown));
    key("Return");
    sleepFor(500ms);

    const auto second = startAgain("second.log");
    const auto code = second->waitExit(5s);
    ASSERT_TRUE(code) << "the second start still runs";
    EXPECT_EQ(*code, 0);
    const std::string said = readFile(x().folder() / "second.log");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("already running"), std::string::npos) << said;

    ASSERT_TRUE(game().running());
    EXPECT_TRUE(inFront(game().pid(), 3s)) << "the first game is not in front";
    // Nothing was caught before: any sound is this catch's.
    key("a");
    const auto end = Clock::now() + 3s;
    while (loudestSound() < 1000 && Clock::now() < end) {
        sleepFor(50ms);
    }
    EXPECT_GE(loudestSound(), 1000) << "the first game does not play on";

    game().signal(SIGKILL);
    ASSERT_TRUE(game().waitExit(5s));
    const auto next = startAgain("next.log");
    EXPECT_TRUE(inFront(next->pid(), 15s)) << "the start after a killed game did not show";
    EXPECT_TRUE(next->running());
}

} // namespace
} // namespace e2e
