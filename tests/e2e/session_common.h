// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop sessions of the tests share: the programs they need, a folder of their own with
// a private runtime folder, and commands run without the test's environment.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "shot.h"

namespace e2e {

// "<program> is not installed (...)" for the first of `programs` not on the PATH, or nothing.
std::optional<std::string> missingProgram(std::initializer_list<const char*> programs);

std::string readFile(const std::filesystem::path& file);

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether `test` came true within `limit`, asked every 100 ms.
bool waitFor(Millis limit, const std::function<bool()>& test);
// The first picture from `capture` that passes `test` within `limit`, asked every 50 ms; nothing
// when none did.
std::optional<Shot> waitForShot(const std::function<Shot()>& capture, Millis limit, const std::function<bool(const Shot&)>& test);
// The same as a check of the running test: fails it with "never seen: <what>" when no picture
// passed; the last one that did goes to `last`.
bool expectShot(const std::string& what, const std::function<Shot()>& capture, Millis limit, const std::function<bool(const Shot&)>& test,
                Shot* last = nullptr);

// A new folder /tmp/hennix-<name>-XXXXXX, and in it the session's runtime folder (its
// XDG_RUNTIME_DIR), which only its owner may enter.
struct SessionFolders {
    std::filesystem::path folder;
    std::filesystem::path runtime;
};
SessionFolders makeSessionFolders(const std::string& name);

// The command line that runs `argv` with nothing of the test's environment but its PATH: the
// session's folder as home, its runtime folder, no desktop configuration, SDL's silent audio.
std::vector<std::string> cleanCommand(const SessionFolders& folders, const std::vector<std::string>& argv);

} // namespace e2e
