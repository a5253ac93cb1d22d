// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_places.h"

#include <filesystem>

#include "media/file_lookup.h"

namespace media {

MediaPlaces mediaPlaces(const std::string& userFolder, const std::string& programFolder)
{
    std::string data;
    if (!programFolder.empty())
        data = (std::filesystem::path(programFolder) / HENNIX_DATA_FROM_PROGRAM).lexically_normal().string();
    return {
        {MediaPlace::Kind::User, userFolder},
        {MediaPlace::Kind::Program, programFolder},
        {MediaPlace::Kind::Data, data},
    };
}

std::string userMediaFolder(const char* xdgDataHome, const char* home)
{
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
        return std::string(xdgDataHome) + "/hennix";
    if (home != nullptr && home[0] == '/')
        return std::string(home) + (std::string(home).back() == '/' ? "" : "/") + ".local/share/hennix";
    return {};
}

std::optional<std::string> findMedia(const MediaPlaces& places, const NamesInPlace& namesIn)
{
    for (const MediaPlace& place : places) {
        if (place.folder.empty())
            continue;
        for (const std::string& name : namesIn(place))
            if (auto found = findFile(place.folder + "/" + name))
                return found;
    }
    return std::nullopt;
}

std::optional<std::string> findMedia(const MediaPlaces& places, std::initializer_list<std::string> names)
{
    const std::vector<std::string> list(names);
    return findMedia(places, [&list](const MediaPlace&) { return list; });
}

} // namespace media
