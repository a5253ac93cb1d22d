// SPDX-License-Identifier: GPL-3.0-or-later
// A throw-away program folder for scenario tests that need media files next to the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

class MediaFolder {
public:
    MediaFolder()
    {
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() / ("hennix-media-" + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
    }
    ~MediaFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    MediaFolder(const MediaFolder&) = delete;
    MediaFolder& operator=(const MediaFolder&) = delete;

    // The game's file inside the folder, for GameOptions::programPath.
    std::string programPath() const { return (folder_ / "hennix").string(); }
    // The folder as the game names it (lower case, like the temporary folder's name).
    std::string path() const { return folder_.string(); }

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(folder_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) const { write(name, std::vector<uint8_t>(text.begin(), text.end())); }

private:
    std::filesystem::path folder_;
};
