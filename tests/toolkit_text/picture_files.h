// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures the tests leave behind for a person to look at.
#pragma once

#include <png.h>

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
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(bitmap.width);
    image.height = png_uint_32(bitmap.height);
    image.format = PNG_FORMAT_BGRA; // 0xAARRGGBB in a little-endian word
    png_image_write_to_file(&image, file.c_str(), 0, bitmap.pixels.data(), 0, nullptr);
    png_image_free(&image);
    return file;
}

} // namespace toolkit_text_test
