// SPDX-License-Identifier: GPL-3.0-or-later
// Finding files the way the game's desktop does: names matched without regard to letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/large_blocks.h"

namespace media {

// The path of an existing entry that is not a folder, matched one component at a time without regard
// to (ASCII) letter case; an exact match wins. "/" separates components; a relative path is taken
// against the current directory and the result stays relative. Among several entries that differ only
// in case, the first in byte order of the right kind is taken.
std::optional<std::string> findFile(const std::string& path);

// The path of an existing folder, matched the same way.
std::optional<std::string> findFolder(const std::string& path);

// findFile(path) found something.
bool fileExists(const std::string& path);

// A descriptor (close-on-exec) of the regular file at an already resolved path, and its size. Throws
// DecodeError when it cannot be opened or is not a regular file.
struct OpenFile {
    int descriptor;
    uint64_t size;
};
OpenFile openFileForReading(const std::string& resolvedPath);

// The whole file at an already resolved path. Throws DecodeError when it cannot be opened or read,
// or is larger than maxBytes (checked before anything is allocated). The bytes are kept in `memory`.
using FileBytes = std::vector<uint8_t, toolkit::LargeBlockAllocator<uint8_t>>;
FileBytes readWholeFile(const std::string& resolvedPath, size_t maxBytes, toolkit::LargeBlockAllocator<uint8_t> memory = {});
// The same from an open descriptor, from its start, whatever was read from it before.
FileBytes readWholeFile(int descriptor, size_t maxBytes, toolkit::LargeBlockAllocator<uint8_t> memory = {});

} // namespace media
