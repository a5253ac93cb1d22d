// JPEG pictures through libjpeg(-turbo): the header is read and checked at once, the image decoded at full
// size when its pixels are first asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/bitmap.h"

namespace media {

// Reads and checks the header of a whole JPEG file (dimensions within the limits, the tables the
// first scan needs present and sound). Throws DecodeError with the reason. The returned graphic keeps
// the file's bytes until it decodes them; a decode that fails midway keeps the rows decoded so far,
// leaves the rest transparent (alpha 0) and reports nothing. CMYK and YCCK files are taken as Adobe
// (inverted) CMYK, as libjpeg's djpeg does.
std::shared_ptr<const toolkit::Graphic> loadJpeg(std::vector<uint8_t> file);

} // namespace media
