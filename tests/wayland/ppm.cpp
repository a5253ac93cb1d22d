// SPDX-License-Identifier: GPL-3.0-or-later
#include "ppm.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace e2e {

Shot readPpm(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(stream), {}};
    std::istringstream in(data);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> width >> height >> depth;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0 || depth != 255) {
        return {};
    }
    const size_t offset = size_t(in.tellg());
    if (data.size() < offset + size_t(width) * size_t(height) * 3) {
        return {};
    }
    Shot shot(width, height);
    const auto* p = reinterpret_cast<const unsigned char*>(data.data() + offset);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 3) {
            shot.set(x, y, {p[0], p[1], p[2]});
        }
    }
    return shot;
}

} // namespace e2e
