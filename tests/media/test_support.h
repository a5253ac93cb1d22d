// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the media tests: the corpus manifest, files, reference pictures.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/bitmap.h"

namespace media_test {

struct ManifestRow {
    std::string path; // relative to the corpus folder
    std::string expected; // valid, invalid, questionable, reference
    std::string description;
    std::vector<std::string> references;
    std::string properties;
};

std::string corpusDir();
const std::vector<ManifestRow>& manifest();
std::vector<ManifestRow> rowsUnder(const std::string& prefix); // e.g. "bmp/"

std::vector<uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Damaged files made from good ones, each named for what was done to it.
using Bytes = std::vector<uint8_t>;
struct Case {
    std::string name;
    Bytes bytes;
};
// A file of the corpus, by its path there ("wav/valid/hound-pop.wav").
Bytes corpusFile(const std::string& path);
// Little-endian numbers written over the bytes at `at`.
void put16(Bytes& b, size_t at, uint32_t v);
void put32(Bytes& b, size_t at, uint32_t v);
// The good file cut short at every length below 256 bytes, then at every `step` bytes.
std::vector<Case> truncations(const std::string& name, const Bytes& good, size_t step);

// "key=value key=value" into a map.
std::map<std::string, std::string> properties(const std::string& text);

// A cursor file (.cur) whose one image is this PNG file, with this hot spot.
std::vector<uint8_t> cursorHoldingPng(const std::vector<uint8_t>& png, int width, int height, int hotX, int hotY);

// A reference picture, as 0xAARRGGBB: a PNG decoded by libpng, a JPEG by djpeg, a BMP by SDL's own
// reader. Nothing when it cannot be decoded.
std::optional<toolkit::Bitmap> loadReference(const std::string& path);

// djpeg -pnm's decoding of a JPEG file, or nothing when djpeg fails.
std::optional<toolkit::Bitmap> decodeWithDjpeg(const std::string& path);

// Largest channel difference over pixels that are opaque in `expected`; transparency must agree.
// Returns a description of the first mismatch beyond `tolerance`, or nothing.
std::optional<std::string> comparePictures(const toolkit::Bitmap& actual, const toolkit::Bitmap& expected, int tolerance);

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name, const std::vector<uint8_t>& bytes = {}) const;
    std::string folder(const std::string& name) const;

private:
    std::string path_;
};

} // namespace media_test
