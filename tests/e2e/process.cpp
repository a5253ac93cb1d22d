// SPDX-License-Identifier: GPL-3.0-or-later
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& overrides)
{
    std::map<std::string, std::string> entries;
    auto add = [&](const std::string& entry) {
        const auto equals = entry.find('=');
        entries[entry.substr(0, equals)] = entry;
    };
    for (char** entry = environ; *entry; ++entry) {
        add(*entry);
    }
    for (const auto& entry : overrides) {
        add(entry);
    }
    std::vector<std::string> merged;
    for (auto& [name, entry] : entries) {
        merged.push_back(entry);
    }
    return merged;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (auto& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

int decode(int status)
{
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return 128 + WTERMSIG(status);
}

} // namespace

Process::Process(const std::vector<std::string>& argv, const SpawnOptions& options)
{
    std::vector<std::string> args = argv;
    std::vector<std::string> env = mergedEnvironment(options.env);
    auto argp = pointers(args);
    auto envp = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, options.log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (options.passFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, options.passFd, options.passFdAs);
    }
    // Our children start with default signal handling and nothing blocked, whatever we use.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const int error = posix_spawnp(&pid_, args[0].c_str(), &actions, &attributes, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(error));
    }
}

Process::~Process()
{
    stop(2000ms);
}

bool Process::running()
{
    if (status_ || pid_ < 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = decode(status);
        return false;
    }
    return true;
}

void Process::signal(int number)
{
    if (running()) {
        kill(pid_, number);
    }
}

std::optional<int> Process::waitExit(Millis limit)
{
    const auto end = Clock::now() + limit;
    while (running()) {
        if (Clock::now() >= end) {
            return std::nullopt;
        }
        sleepFor(10ms);
    }
    return status_;
}

void Process::stop(Millis grace)
{
    if (!running()) {
        return;
    }
    kill(pid_, SIGTERM);
    if (!waitExit(grace)) {
        kill(pid_, SIGKILL);
        waitExit(5000ms);
    }
}

int run(const std::vector<std::string>& argv, const SpawnOptions& options, Millis limit)
{
    Process process(argv, options);
    if (auto code = process.waitExit(limit)) {
        return *code;
    }
    process.stop(100ms);
    return -1;
}

void sleepFor(Millis time)
{
    std::this_thread::sleep_for(time);
}

} // namespace e2e
