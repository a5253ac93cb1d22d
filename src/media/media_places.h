// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game's media files come from: the user's own folder, the program's folder and the
// installed default set, searched in this order. The first file found wins.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace media {

struct MediaPlace {
    enum class Kind { User, Program, Data };
    Kind kind;
    std::string folder;  // empty: this place does not exist
};

using MediaPlaces = std::vector<MediaPlace>;

// The three places in their order, from the user's folder (see userMediaFolder) and the program's.
// The default set lies in ../share/games/hennix from the program's folder, in the build tree as
// in an installation.
MediaPlaces mediaPlaces(const std::string& userFolder, const std::string& programFolder);

// $XDG_DATA_HOME/hennix, or ~/.local/share/hennix when XDG_DATA_HOME is unset, empty or relative
// (as the XDG base directory rules say); empty without an absolute home folder. Either may be nullptr.
std::string userMediaFolder(const char* xdgDataHome, const char* home);

// The names to try in one place, in order, relative to its folder.
using NamesInPlace = std::function<std::vector<std::string>(const MediaPlace&)>;

// The path of the first file found: the places in order, and in each place its names in order,
// matched without regard to letter case (findFile).
std::optional<std::string> findMedia(const MediaPlaces& places, const NamesInPlace& namesIn);

// The same names in every place.
std::optional<std::string> findMedia(const MediaPlaces& places, std::initializer_list<std::string> names);

} // namespace media
