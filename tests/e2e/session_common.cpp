// SPDX-License-Identifier: GPL-3.0-or-later
#include "session_common.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "process.h"

namespace e2e {

std::optional<std::string> missingProgram(std::initializer_list<const char*> programs)
{
    for (const char* program : programs) {
        if (run({"sh", "-c", std::string("command -v ") + program}) != 0) {
            return std::string(program) + " is not installed (scripts/install-deps --full)";
        }
    }
    return std::nullopt;
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool waitFor(Millis limit, const std::function<bool()>& test)
{
    for (const auto end = Clock::now() + limit; Clock::now() < end; sleepFor(100ms)) {
        if (test()) {
            return true;
        }
    }
    return false;
}

std::optional<Shot> waitForShot(const std::function<Shot()>& capture, Millis limit, const std::function<bool(const Shot&)>& test)
{
    const auto end = Clock::now() + limit;
    for (;;) {
        Shot shot = capture();
        if (!shot.empty() && test(shot)) {
            return shot;
        }
        if (Clock::now() >= end) {
            return std::nullopt;
        }
        sleepFor(50ms);
    }
}

bool expectShot(const std::string& what, const std::function<Shot()>& capture, Millis limit, const std::function<bool(const Shot&)>& test,
                Shot* last)
{
    const auto seen = waitForShot(capture, limit, test);
    if (!seen) {
        ADD_FAILURE() << "never seen: " << what;
    } else if (last) {
        *last = *seen;
    }
    return seen.has_value();
}

SessionFolders makeSessionFolders(const std::string& name)
{
    std::string pattern = "/tmp/hennix-" + name + "-XXXXXX";
    SessionFolders folders;
    folders.folder = mkdtemp(pattern.data());
    folders.runtime = folders.folder / "runtime";
    std::filesystem::create_directory(folders.runtime);
    std::filesystem::permissions(folders.runtime, std::filesystem::perms::owner_all);
    return folders;
}

std::vector<std::string> cleanCommand(const SessionFolders& folders, const std::vector<std::string>& argv)
{
    const char* path = std::getenv("PATH");
    std::vector<std::string> line{"env", "-i", std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
                                  "HOME=" + folders.folder.string(), "XDG_RUNTIME_DIR=" + folders.runtime.string(),
                                  "XDG_CONFIG_HOME=" + folders.folder.string() + "/none", "SDL_AUDIODRIVER=dummy"};
    line.insert(line.end(), argv.begin(), argv.end());
    return line;
}

} // namespace e2e
