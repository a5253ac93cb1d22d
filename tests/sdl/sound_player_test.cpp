// SPDX-License-Identifier: GPL-3.0-or-later
// The sound player against SDL's disk audio driver, which writes what the device plays to a file.
// Each test sound holds one sample value throughout, so the file tells which sound was heard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sound.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

void putLe(Bytes& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// A wave file at the device's own format, every sample `level`.
Bytes levelWave(int16_t level, int ms)
{
    const uint32_t frames = 44100u * uint32_t(ms) / 1000u;
    Bytes wave { 'R', 'I', 'F', 'F' };
    putLe(wave, 36 + frames * 4, 4);
    for (char c : std::string("WAVEfmt "))
        wave.push_back(uint8_t(c));
    for (auto [value, bytes] : { std::pair { 16u, 4 }, { 1u, 2 }, { 2u, 2 }, { 44100u, 4 }, { 44100u * 4, 4 }, { 4u, 2 }, { 16u, 2 } })
        putLe(wave, value, bytes);
    for (char c : std::string("data"))
        wave.push_back(uint8_t(c));
    putLe(wave, frames * 4, 4);
    for (uint32_t i = 0; i < frames * 2; ++i)
        putLe(wave, uint16_t(level), 2);
    return wave;
}

int audioThreads()
{
    int count = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        count += name.rfind("SDLAudio", 0) == 0;
    }
    return count;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("hennix-sound-test-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (folder_ / "device.raw").c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "5", 1); // a buffer each 5 ms: faster than a real device
    }
    void TearDown() override
    {
        player_.close();
        fs::remove_all(folder_);
    }

    std::string write(const std::string& name, const Bytes& bytes, int secondsLater = 0)
    {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(secondsLater));
        return path.string();
    }

    // Samples the device played from `from` (a sample index) on.
    std::vector<int16_t> played(size_t from = 0)
    {
        std::ifstream in(folder_ / "device.raw", std::ios::binary);
        std::vector<int16_t> samples;
        int16_t sample;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
            samples.push_back(sample);
        samples.erase(samples.begin(), samples.begin() + std::ptrdiff_t(std::min(from, samples.size())));
        return samples;
    }
    size_t playedSoFar() { return played().size(); }

    // The sample values other than silence played from `from` on, each run once, in order.
    std::vector<int> levels(size_t from)
    {
        std::vector<int> runs;
        for (int16_t s : played(from))
            if (s != 0 && (runs.empty() || runs.back() != s))
                runs.push_back(s);
        return runs;
    }

    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 3000ms)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }
    bool hears(int level, size_t from)
    {
        return waitFor([&] {
            auto heard = levels(from);
            return std::find(heard.begin(), heard.end(), level) != heard.end();
        });
    }

    Bytes memory_;
    platform::SoundPlayer player_;
    fs::path folder_;
};

TEST_F(SoundPlayerTest, ANewSoundCutsOffTheOldAndAChangedFileCountsAtItsNextPlay)
{
    const std::string a = write("a.wav", levelWave(1000, 3000));
    player_.playFile(a);
    ASSERT_TRUE(hears(1000, 0));
    size_t from = playedSoFar();
    player_.playFile(write("b.wav", levelWave(2000, 200)));
    ASSERT_TRUE(hears(2000, from));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(levels(from).back(), 2000) << "the first sound went on after the second";

    // The same name and size, another content: the new one plays.
    from = playedSoFar();
    write("a.wav", levelWave(3000, 3000), 10);
    player_.playFile(a);
    EXPECT_TRUE(hears(3000, from));

    // Not wave data, whatever the name: the default sound, many levels.
    from = playedSoFar();
    write("a.wav", Bytes { 'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0xFF, 0xFB, 0x90, 0x64 }, 20);
    player_.playFile(a);
    EXPECT_TRUE(waitFor([&] { return levels(from).size() > 100; })) << "no default sound";

    // Removed: the default sound still playing stops, and nothing plays.
    fs::remove(a);
    player_.playFile(a);
    std::this_thread::sleep_for(100ms);
    from = playedSoFar();
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(levels(from).empty());

    // From memory, which must outlive the player's use of it, as the game's catch sound does.
    memory_ = levelWave(4000, 200);
    from = playedSoFar();
    player_.playMemory(memory_.data(), memory_.size());
    EXPECT_TRUE(hears(4000, from));
}

// Another sound of the same length with the same modification time, as `cp -p` or an archive
// leaves it: copied over the old one (a new file in its place) or written into it.
TEST_F(SoundPlayerTest, AFileReplacedKeepingSizeAndTimePlaysTheNewSound)
{
    const std::string a = write("a.wav", levelWave(1000, 150));
    const fs::file_time_type stamp = fs::last_write_time(a);
    player_.playFile(a);
    ASSERT_TRUE(hears(1000, 0));

    struct Replacement {
        const char* how;
        bool inPlace;
        int16_t level;
    };
    for (const Replacement r : { Replacement { "copied over it", false, 2000 }, Replacement { "written into it", true, 3000 } }) {
        SCOPED_TRACE(r.how);
        // Past the file system's clock step, so that the change shows in the file's change time.
        std::this_thread::sleep_for(30ms);
        const Bytes wave = levelWave(r.level, 150);
        if (r.inPlace) {
            write("a.wav", wave);
        } else {
            const std::string b = write("b.wav", wave);
            fs::last_write_time(b, stamp);
            fs::rename(b, a);
        }
        fs::last_write_time(a, stamp);
        ASSERT_EQ(fs::file_size(a), wave.size());
        const size_t from = playedSoFar();
        player_.playFile(a);
        EXPECT_TRUE(hears(r.level, from)) << "the old sound played again";
    }
}

TEST_F(SoundPlayerTest, TheDeviceOpensAheadAndClosesAfterSilence)
{
    player_.warmUp();
    EXPECT_TRUE(waitFor([] { return audioThreads() == 1; })) << "not opened ahead of the first sound";
    ASSERT_TRUE(waitFor([] { return audioThreads() == 0; }, 4000ms)) << "still open with nothing played";
    player_.playFile(write("short.wav", levelWave(1000, 100)));
    ASSERT_TRUE(hears(1000, 0));
    EXPECT_EQ(audioThreads(), 1);
    const auto heard = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitFor([] { return audioThreads() == 0; }, 4000ms)) << "still open after the silence";
    EXPECT_GE(std::chrono::steady_clock::now() - heard, 1000ms) << "closed too soon";
    player_.playFile(write("again.wav", levelWave(2000, 100)));
    EXPECT_TRUE(hears(2000, 0)) << "not opened again";
}

TEST_F(SoundPlayerTest, WithoutADeviceItSaysSoOnceAndPlaysWhenOneCameLater)
{
    // The disk driver cannot open its file in a folder that is not there: no device.
    setenv("SDL_DISKAUDIOFILE", (folder_ / "not-there" / "device.raw").c_str(), 1);
    ::testing::internal::CaptureStderr();
    player_.warmUp();
    const std::string sound = write("sound.wav", levelWave(1000, 100));
    for (int i = 0; i < 5; ++i) {
        player_.playFile(sound);
        std::this_thread::sleep_for(300ms);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("no sound"), std::string::npos) << said;
    EXPECT_EQ(audioThreads(), 0);

    setenv("SDL_DISKAUDIOFILE", (folder_ / "device.raw").c_str(), 1);
    std::this_thread::sleep_for(1100ms);
    player_.playFile(sound);
    EXPECT_TRUE(hears(1000, 0)) << "the device that came later is not used";
}

} // namespace
