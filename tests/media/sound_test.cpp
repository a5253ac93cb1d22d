// SPDX-License-Identifier: GPL-3.0-or-later
// PlayWave and PlayWaveFile against a recording platform.
#include <gtest/gtest.h>

#include "media/sound.h"
#include "test_support.h"

namespace {

// Records the sound requests; everything else is inert.
class RecordingPlatform final : public platform::Platform {
public:
    std::vector<std::string> log;

    void stopSound() override { log.push_back("stop"); }
    void playSoundFile(const std::string& path) override { log.push_back("file " + path); }
    void playSoundMemory(const uint8_t* data, size_t size) override
    {
        log.push_back("memory " + std::to_string(size) + (data ? "" : " null"));
    }

    uint32_t ticks() override { return 0; }
    void sleep(uint32_t) override { }
    bool pollEvent(platform::Event&) override { return false; }
    void waitEvent(uint32_t) override { }
    platform::Size screenSize() override { return { 640, 480 }; }
    double desktopScale() override { return 1; }
    platform::Point pointerPos() override { return {}; }
    void setPointerPos(platform::Point) override { }
    int showPointer(bool) override { return 0; }
    void setAnimatedPointer(std::shared_ptr<const platform::AnimatedPointer>) override { }
    void setPointerShape(platform::PointerShape) override { }
    std::optional<platform::DrawnPointer> drawnPointer() override { return std::nullopt; }
    void createWindow(const std::string&, const platform::Rect&) override { }
    void setWindowBounds(const platform::Rect&) override { }
    platform::FrameBuffer frame() override { return {}; }
    void present(const std::vector<platform::Rect>&) override { }
    void raiseWindow() override { }
    void minimiseWindow() override { }
    void restoreWindow() override { }
    void destroyWindow() override { }
    bool windowExists() override { return false; }
    void lockDesktop(bool) override { }
    void inhibitScreenSaver(bool) override { }
    std::string programPath() override { return "/games/hens/hennix"; }
    bool setCurrentDirectory(const std::string&) override { return true; }
    [[noreturn]] void exitProcess(int code) override { throw platform::ProcessExit { code }; }
};

TEST(PlayWaveFile, StopsThenPlaysTheFileFoundWithoutRegardToCase)
{
    media_test::TempDir dir;
    dir.file("#_GAME-OVER.WAV", { 1 });
    RecordingPlatform p;
    media::PlayWaveFile(p, dir.path() + "/#_game-over.wav");
    EXPECT_EQ(p.log, (std::vector<std::string> { "stop", "file " + dir.path() + "/#_GAME-OVER.WAV" }));
}

TEST(PlayWaveFile, AMissingFileLeavesTheSoundStopped)
{
    media_test::TempDir dir;
    dir.folder("A.wav");
    RecordingPlatform p;
    media::PlayWaveFile(p, dir.path() + "/#_hen-explode.wav");
    media::PlayWaveFile(p, dir.path() + "/a.wav");
    EXPECT_EQ(p.log, (std::vector<std::string> { "stop", "stop" }));
}

TEST(PlayWave, PlaysFromMemoryWithoutTouchingTheDisk)
{
    RecordingPlatform p;
    std::vector<uint8_t> data(1234, 7);
    media::PlayWave(p, "/nowhere/#_hen-catch.wav", &data);
    EXPECT_EQ(p.log, (std::vector<std::string> { "stop", "memory 1234" }));
}

TEST(PlayWave, WithoutDataPlaysTheFileStoppingTwice)
{
    media_test::TempDir dir;
    dir.file("#_hen-catch.wav", { 1 });
    RecordingPlatform p;
    media::PlayWave(p, dir.path() + "/#_hen-catch.wav", nullptr);
    EXPECT_EQ(p.log, (std::vector<std::string> { "stop", "stop", "file " + dir.path() + "/#_hen-catch.wav" }));
    p.log.clear();
    media::PlayWave(p, dir.path() + "/missing.wav", nullptr);
    EXPECT_EQ(p.log, (std::vector<std::string> { "stop", "stop" }));
}

TEST(PlayWave, EveryRequestCutsOffTheSoundBefore)
{
    media_test::TempDir dir;
    dir.file("A.wav", { 1 });
    RecordingPlatform p;
    std::vector<uint8_t> catchSound(10);
    media::PlayWaveFile(p, dir.path() + "/A.wav");
    media::PlayWave(p, dir.path() + "/#_hen-catch.wav", &catchSound);
    media::PlayWave(p, dir.path() + "/#_hen-catch.wav", &catchSound);
    EXPECT_EQ(p.log, (std::vector<std::string> { "stop", "file " + dir.path() + "/A.wav", "stop", "memory 10", "stop", "memory 10" }));
}

} // namespace
