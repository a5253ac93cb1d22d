// Pictures the tests leave behind for a person to look at.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "toolkit/bitmap.h"

namespace toolkit_text_test {

inline std::filesystem::path pictureFolder()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "hennix-dialogs";
    std::filesystem::create_directories(folder);
    return folder;
}

// Writes the bitmap as a PNG file into pictureFolder(); returns the file's path.
inline std::filesystem::path savePicture(const toolkit::Bitmap& bitmap, const std::string& name)
{
    const std::filesystem::path file = pictureFolder() / name;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(bitmap.pixels.data()), bitmap.width, bitmap.height, 32, bitmap.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        IMG_SavePNG(surface, file.c_str());
        SDL_FreeSurface(surface);
    }
    return file;
}

} // namespace toolkit_text_test
