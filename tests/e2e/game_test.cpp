// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_test.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace e2e {

void GameTest::startGame(int width, int height, bool windowManager, const std::vector<std::string>& env)
{
    startGame(ServerSetup::xvfb(width, height, windowManager), env);
}

void GameTest::startGame(const ServerSetup& setup, const std::vector<std::string>& env)
{
    x_ = std::make_unique<XServer>(setup);
    audioFile_ = (x_->folder() / "sound.raw").string();
    SpawnOptions options;
    options.env = x_->clientEnvironment();
    options.env.push_back("SDL_AUDIODRIVER=disk");
    options.env.push_back("SDL_DISKAUDIOFILE=" + audioFile_);
    options.env.insert(options.env.end(), env.begin(), env.end());
    options.log = (x_->folder() / "hennix.log").string();
    game_ = std::make_unique<Process>(std::vector<std::string>{HENNIX_PROGRAM}, options);
}

void GameTest::TearDown()
{
    if (game_ && game_->running() && x_) {
        keepForInspection(x_->capture(), "at-the-end");
    }
    game_.reset();
    if (x_ && HasFailure()) {
        keepLogs();
    }
    if (x_) {
        const std::string display = x_->display();
        const auto folder = x_->folder();
        x_.reset();
        EXPECT_FALSE(XServer::leftovers(display, folder)) << "the X server left files behind";
    }
}

void GameTest::key(const std::string& keysym)
{
    ASSERT_EQ(x_->xdotool({"key", keysym}), 0) << keysym;
}

void GameTest::moveTo(int x, int y)
{
    ASSERT_EQ(x_->xdotool({"mousemove", std::to_string(x), std::to_string(y)}), 0);
}

void GameTest::click(int x, int y)
{
    ASSERT_EQ(x_->xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}), 0);
}

bool GameTest::waitForScreen(const std::string& what, Millis limit, const std::function<bool(const Shot&)>& test, Shot* last)
{
    const auto end = Clock::now() + limit;
    Shot shot;
    for (;;) {
        shot = x_->capture();
        if (!shot.empty() && test(shot)) {
            if (last) {
                *last = std::move(shot);
            }
            return true;
        }
        if (Clock::now() >= end) {
            break;
        }
        sleepFor(40ms);
    }
    keepForInspection(shot, what);
    ADD_FAILURE() << "not seen within " << limit.count() << " ms: " << what;
    if (last) {
        *last = std::move(shot);
    }
    return false;
}

// The running test's name and what is kept of it, as a file name.
std::string GameTest::testFileName(const std::string& what)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + "-" + what;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') {
            c = '_';
        }
    }
    return name;
}

void GameTest::keepForInspection(const Shot& shot, const std::string& what)
{
    if (shot.empty()) {
        return;
    }
    const std::filesystem::path file = std::filesystem::path("/tmp/hennix-e2e-failures") / (testFileName(what) + ".png");
    if (shot.savePng(file)) {
        std::cerr << "screenshot kept: " << file.string() << "\n";
    }
}

// The logs of the server, the game and the other programs of a failed test, beside its screenshots.
void GameTest::keepLogs()
{
    const std::filesystem::path folder("/tmp/hennix-e2e-failures");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const auto& entry : std::filesystem::directory_iterator(x_->folder(), error)) {
        const auto name = entry.path().filename().string();
        if (name.ends_with(".log") || name.ends_with(".out")) {
            std::filesystem::copy_file(entry.path(), folder / testFileName(name), std::filesystem::copy_options::overwrite_existing, error);
        }
    }
    std::cerr << "logs kept in " << folder.string() << "\n";
}

void GameTest::keepForDocs(const Shot& shot, const std::string& name)
{
    EXPECT_TRUE(shot.savePng(std::filesystem::path(E2E_SCREENSHOT_DIR) / (name + ".png"))) << name;
}

long GameTest::soundFileSize()
{
    std::error_code error;
    const auto size = std::filesystem::file_size(audioFile_, error);
    return error ? 0 : long(size);
}

int GameTest::loudestSound(long from)
{
    // The disk driver writes what the mixer plays: 16-bit signed stereo samples.
    std::ifstream in(audioFile_, std::ios::binary);
    if (!in) {
        return 0;
    }
    in.seekg(from & ~3L);
    int loudest = 0;
    int16_t samples[4096];
    while (in.read(reinterpret_cast<char*>(samples), sizeof samples) || in.gcount() > 0) {
        const auto n = in.gcount() / std::streamsize(sizeof(int16_t));
        for (std::streamsize i = 0; i < n; ++i) {
            loudest = std::max(loudest, std::abs(int(samples[i])));
        }
    }
    return loudest;
}

} // namespace e2e
