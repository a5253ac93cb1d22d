// SPDX-License-Identifier: GPL-3.0-or-later
// PlayWave and PlayWaveFile, as the headless backend records their requests.
#include <gtest/gtest.h>

#include "media/sound.h"
#include "platform/headless/headless_platform.h"
#include "test_support.h"

namespace {

// The sound requests of the backend's record since the last call, without the "sound " before each.
class SoundRecord {
public:
    platform::headless::HeadlessPlatform desktop;

    std::vector<std::string> take()
    {
        std::vector<std::string> sounds;
        const std::vector<std::string>& log = desktop.log();
        for (; seen_ < log.size(); ++seen_)
            if (log[seen_].starts_with("sound "))
                sounds.push_back(log[seen_].substr(6));
        return sounds;
    }

private:
    size_t seen_ = 0;
};

TEST(PlayWaveFile, StopsThenPlaysTheFileFoundWithoutRegardToCase)
{
    media_test::TempDir dir;
    dir.file("#_GAME-OVER.WAV", { 1 });
    SoundRecord p;
    media::PlayWaveFile(p.desktop, dir.path() + "/#_game-over.wav");
    EXPECT_EQ(p.take(), (std::vector<std::string> { "stop", "file " + dir.path() + "/#_GAME-OVER.WAV" }));
}

TEST(PlayWaveFile, AMissingFileLeavesTheSoundStopped)
{
    media_test::TempDir dir;
    dir.folder("A.wav");
    SoundRecord p;
    media::PlayWaveFile(p.desktop, dir.path() + "/#_hen-explode.wav");
    media::PlayWaveFile(p.desktop, dir.path() + "/a.wav");
    EXPECT_EQ(p.take(), (std::vector<std::string> { "stop", "stop" }));
}

TEST(PlayWave, PlaysFromMemoryWithoutTouchingTheDisk)
{
    SoundRecord p;
    std::vector<uint8_t> data(1234, 7);
    media::PlayWave(p.desktop, "/nowhere/#_hen-catch.wav", &data);
    EXPECT_EQ(p.take(), (std::vector<std::string> { "stop", "memory 1234" }));
}

TEST(PlayWave, WithoutDataPlaysTheFileStoppingTwice)
{
    media_test::TempDir dir;
    dir.file("#_hen-catch.wav", { 1 });
    SoundRecord p;
    media::PlayWave(p.desktop, dir.path() + "/#_hen-catch.wav", nullptr);
    EXPECT_EQ(p.take(), (std::vector<std::string> { "stop", "stop", "file " + dir.path() + "/#_hen-catch.wav" }));
    media::PlayWave(p.desktop, dir.path() + "/missing.wav", nullptr);
    EXPECT_EQ(p.take(), (std::vector<std::string> { "stop", "stop" }));
}

TEST(PlayWave, EveryRequestCutsOffTheSoundBefore)
{
    media_test::TempDir dir;
    dir.file("A.wav", { 1 });
    SoundRecord p;
    std::vector<uint8_t> catchSound(10);
    media::PlayWaveFile(p.desktop, dir.path() + "/A.wav");
    media::PlayWave(p.desktop, dir.path() + "/#_hen-catch.wav", &catchSound);
    media::PlayWave(p.desktop, dir.path() + "/#_hen-catch.wav", &catchSound);
    EXPECT_EQ(p.take(), (std::vector<std::string> { "stop", "file " + dir.path() + "/A.wav", "stop", "memory 10", "stop", "memory 10" }));
}

} // namespace
