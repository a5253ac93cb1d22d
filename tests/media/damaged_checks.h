// SPDX-License-Identifier: GPL-3.0-or-later
// What every damaged file must pass, whether made in the tests (damaged_test.cpp) or kept from the
// fuzz targets (malformed_test.cpp): its decoder returns a sound result or throws DecodeError with a
// reason, and allocates no more than a file of its kind can need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "test_support.h"

namespace media_test {

// Runs `decode` on every case: it must return or throw DecodeError, allocating at most `maxAllocation`.
void runCases(const std::vector<Case>& cases, size_t maxAllocation, const std::function<void(const Bytes&)>& decode);

// Each decoder as the game uses it, with what a result must hold, and the most a damaged file of
// its kind may allocate.
struct Decoder {
    const char* extension; // ".bmp"
    size_t maxAllocation;
    std::function<void(const Bytes&)> decode;
};
const Decoder& bmpDecoder();
const Decoder& jpegDecoder();
const Decoder& aniDecoder();
const Decoder& cursorDecoder();

} // namespace media_test
