// SPDX-License-Identifier: GPL-3.0-or-later
// A throw-away installation for scenario tests: the user's folder, the program's folder and the
// default set beside it, laid out as installed.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/game_driver.h"

namespace fs = std::filesystem;

enum Place { User, ProgramFolder, Data };

// A prefix laid out as installed: <root>/games/hennix and <root>/share/games/hennix, and a user
// folder of its own.
class Installation {
public:
    Installation()
    {
        root_ = fs::temp_directory_path() / ("hennix-places-" + std::to_string(std::random_device()()));
        for (Place place : {User, ProgramFolder, Data})
            fs::create_directories(folder(place));
    }
    ~Installation()
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    fs::path folder(Place place) const
    {
        switch (place) {
        case User:
            return root_ / "home/.local/share/hennix";
        case ProgramFolder:
            return root_ / "games";
        case Data:
            return root_ / "share/games/hennix";
        }
        return {};
    }
    // Writes a file; `name` may lead through folders of its own ("letters/de/A.wav").
    void write(Place place, const std::string& name, const std::string& bytes) const
    {
        fs::create_directories((folder(place) / name).parent_path());
        std::ofstream(folder(place) / name, std::ios::binary) << bytes;
    }
    GameOptions options() const
    {
        GameOptions options;
        options.programPath = (folder(ProgramFolder) / "hennix").string();
        options.launch.userFolder = folder(User).string();
        return options;
    }

private:
    fs::path root_;
};
