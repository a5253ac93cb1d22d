// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound on real sound servers, recorded from a null sink's monitor: a catch is heard; a
// server killed and started again while a catch sounds, and the next catch after it is back is heard,
// with each of SDL's drivers for it; a new default output mid-game, and the next catch plays there;
// and the game ends when told while PipeWire, its session manager gone, never links its sound.
#include <csignal>
#include <ostream>

#include "game_test.h"
#include "sound_server.h"

namespace e2e {
namespace {

struct SoundCase {
    const char* name;
    SoundServerKind server;
    const char* driver; // SDL_AUDIODRIVER
};

std::ostream& operator<<(std::ostream& out, const SoundCase& c)
{
    return out << c.name;
}

// A catch sound is well above this; silence and a server's noise floor well below.
constexpr int heard = 1000;

class SoundServerTest : public GameTest, public ::testing::WithParamInterface<SoundCase> {
protected:
    void SetUp() override
    {
        if (auto why = SoundServer::whyNot(GetParam().server)) {
            GTEST_SKIP() << *why;
        }
        sound_ = std::make_unique<SoundServer>(GetParam().server);
    }
    void TearDown() override
    {
        GameTest::TearDown();
        sound_.reset();
    }

    // The game on level 1, its sound going to the server through the case's driver.
    void startPlaying()
    {
        std::vector<std::string> env = sound_->clientEnvironment();
        env.push_back(std::string("SDL_AUDIODRIVER=") + GetParam().driver);
        startGame(1024, 768, true, env);
        ASSERT_TRUE(waitForScreen("status-corner", 15s, scene::statusCornerShown));
        key("Return");
        sleepFor(500ms);
    }

    // Types the letter of a level-1 hen and tells whether its catch sound reached `sink`.
    bool catchHeard(const std::string& letter, const std::string& sink, Millis limit = 3s)
    {
        const long from = sound_->recorded(sink);
        key(letter);
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (sound_->loudest(sink, from) >= heard) {
                return true;
            }
            sleepFor(50ms);
        }
        return false;
    }

    std::unique_ptr<SoundServer> sound_;
};

TEST_P(SoundServerTest, CatchHeardAgainAfterTheServerRestartsMidSound)
{
    sound_->record("hennix_a");
    startPlaying();
    EXPECT_TRUE(catchHeard("a", "hennix_a")) << "the first catch";

    // The server dies while the next catch sounds, and comes back.
    const long from = sound_->recorded("hennix_a");
    key("b");
    const auto end = Clock::now() + 3s;
    while (sound_->loudest("hennix_a", from) < heard && Clock::now() < end) {
        sleepFor(10ms);
    }
    sound_->kill();
    sleepFor(300ms);
    sound_->start();
    sound_->record("hennix_a");

    EXPECT_TRUE(catchHeard("c", "hennix_a")) << "the first catch after the server is back";
    EXPECT_TRUE(catchHeard("d", "hennix_a")) << "the second catch after the server is back";
    EXPECT_TRUE(game().running());
}

TEST_P(SoundServerTest, NextCatchPlaysOnTheNewDefaultOutput)
{
    sound_->addSink("hennix_b");
    sound_->record("hennix_a");
    sound_->record("hennix_b");
    startPlaying();
    EXPECT_TRUE(catchHeard("a", "hennix_a"));

    // Headphones plugged in while the device is still open after the catch...
    sound_->setDefaultSink("hennix_b");
    sleepFor(300ms);
    const long before = sound_->recorded("hennix_a");
    EXPECT_TRUE(catchHeard("b", "hennix_b"));
    EXPECT_LT(sound_->loudest("hennix_a", before), heard) << "the old output still played the catch";

    // ...and after it closed for silence.
    sound_->setDefaultSink("hennix_a");
    sleepFor(2500ms);
    EXPECT_TRUE(catchHeard("c", "hennix_a"));
}

const SoundCase pipeWireThroughPipeWire{"PipeWireThroughPipeWire", SoundServerKind::PipeWire, "pipewire"};
const SoundCase pipeWireThroughPulse{"PipeWireThroughPulse", SoundServerKind::PipeWire, "pulseaudio"};
const auto caseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Servers, SoundServerTest,
                         ::testing::Values(pipeWireThroughPipeWire, pipeWireThroughPulse,
                                           SoundCase{"PulseAudio", SoundServerKind::PulseAudio, "pulseaudio"}),
                         caseName);

// Without wireplumber, PipeWire leaves a new stream unlinked, and SDL's opening of the device, with
// either driver, waits for the link for good: the game warms its sound up at the start, and a catch
// asks again. It must end all the same when told, and give the desktop back.
class UnlinkedSoundTest : public SoundServerTest { };

TEST_P(UnlinkedSoundTest, TheGameEndsWhenToldThoughItsSoundNeverOpens)
{
    sound_->killSessionManager();
    startPlaying();
    key("a");
    sleepFor(500ms);
    EXPECT_TRUE(game().running());

    game().signal(SIGTERM);
    const auto code = game().waitExit(5s);
    ASSERT_TRUE(code) << "still running 5 s after SIGTERM";
    EXPECT_EQ(*code, 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, UnlinkedSoundTest, ::testing::Values(pipeWireThroughPipeWire, pipeWireThroughPulse), caseName);

} // namespace
} // namespace e2e
