// SPDX-License-Identifier: GPL-3.0-or-later
// One game per desktop: the key of a desktop, the claim, the hand-over with its token, and a claim
// that dies with its process, in the runtime folder and on the abstract socket.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/instance_guard.h"

namespace {

namespace fs = std::filesystem;
using platform::InstanceGuard;
using namespace std::chrono_literals;

TEST(InstanceGuardTest, DesktopKeys)
{
    struct Case {
        const char* wayland;
        const char* x;
        std::string key;
    };
    for (const Case& c : std::vector<Case>{
             {nullptr, ":0", "x11-_0"},
             {nullptr, ":0.1", "x11-_0"},  // another screen of the same display
             {"", "localhost:10.0", "x11-localhost_10"},
             {"wayland-0", ":1", "wayland-wayland-0"},  // the session's display, whichever backend
             {"/run/user/1000/wayland-1", nullptr, "wayland-_run_user_1000_wayland-1"},
             {nullptr, nullptr, ""},
             {"", "", ""},
         }) {
        EXPECT_EQ(platform::desktopKey(c.wayland, c.x), c.key) << (c.wayland ? c.wayland : "-") << " " << (c.x ? c.x : "-");
    }
}

class InstanceGuardPlaces : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("hennix-guard-test-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        key_ = "test-" + std::to_string(getpid());
    }
    void TearDown() override { fs::remove_all(folder_); }
    // The runtime folder, or none: the abstract socket.
    std::string runtime() const { return GetParam() ? folder_.string() : std::string(); }

    fs::path folder_;
    std::string key_;
};

TEST_P(InstanceGuardPlaces, TheFirstHoldsTheDesktopAndHearsLaterStarts)
{
    InstanceGuard first(key_, runtime(), "");
    ASSERT_EQ(first.outcome(), InstanceGuard::Outcome::First);
    std::mutex mutex;
    std::vector<std::string> tokens;
    first.listen([&](const std::string& token) {
        std::lock_guard lock(mutex);
        tokens.push_back(token);
    });
    {
        InstanceGuard second(key_, runtime(), "mutter-token_1234");
        EXPECT_EQ(second.outcome(), InstanceGuard::Outcome::HandedOver);
    }
    {
        InstanceGuard third(key_, runtime(), "bad token\nwith lines");
        EXPECT_EQ(third.outcome(), InstanceGuard::Outcome::HandedOver);
    }
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(tokens, (std::vector<std::string>{"mutter-token_1234", ""}));
    }
    InstanceGuard elsewhere(key_ + "-other", runtime(), "");
    EXPECT_EQ(elsewhere.outcome(), InstanceGuard::Outcome::First) << "another desktop is kept out";
}

TEST_P(InstanceGuardPlaces, AClaimDiesWithItsProcess)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceGuard held(key_, runtime(), "");
        const char told = held.outcome() == InstanceGuard::Outcome::First ? 'y' : 'n';
        [[maybe_unused]] auto written = write(ready[1], &told, 1);
        pause();
        _exit(0);
    }
    char told = 0;
    ASSERT_EQ(read(ready[0], &told, 1), 1);
    EXPECT_EQ(told, 'y');
    {
        // It holds the desktop but never listens: a later start still stays out.
        InstanceGuard later(key_, runtime(), "");
        EXPECT_EQ(later.outcome(), InstanceGuard::Outcome::HandedOver);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    InstanceGuard next(key_, runtime(), "");
    EXPECT_EQ(next.outcome(), InstanceGuard::Outcome::First) << "the killed game still blocks";
}

INSTANTIATE_TEST_SUITE_P(Places, InstanceGuardPlaces, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "RuntimeFolder" : "AbstractSocket"; });

} // namespace
