// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/artwork.h"

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>

#include "media/bmp.h"

// Compiled in from src/art/*.bmp at build time.
#define ARTWORK(name)                                \
    extern const unsigned char artwork_##name[];     \
    extern const std::size_t artwork_##name##_size;
ARTWORK(tavro)
ARTWORK(vogel_right)
ARTWORK(vogel_left)
ARTWORK(ball_right)
ARTWORK(ball_left)
ARTWORK(vogel_dust)
#undef ARTWORK

namespace artwork {

std::shared_ptr<const toolkit::Graphic> picture(std::string_view name)
{
    struct Entry {
        std::string_view name;
        const unsigned char* data;
        const std::size_t& size;
    };
    static const Entry table[] = {
        {"tavro", artwork_tavro, artwork_tavro_size},
        {"vogel_right", artwork_vogel_right, artwork_vogel_right_size},
        {"vogel_left", artwork_vogel_left, artwork_vogel_left_size},
        {"ball_right", artwork_ball_right, artwork_ball_right_size},
        {"ball_left", artwork_ball_left, artwork_ball_left_size},
        {"vogel_dust", artwork_vogel_dust, artwork_vogel_dust_size},
    };
    for (const Entry& entry : table)
        if (entry.name == name)
            return std::make_shared<toolkit::BitmapGraphic>(media::decodeBmp(std::span(entry.data, entry.size)));
    throw std::logic_error("no built-in picture named " + std::string(name));
}

} // namespace artwork
