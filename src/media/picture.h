// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a background picture file: the extension chooses the decoder.
#pragma once

#include <memory>
#include <string>

#include "toolkit/bitmap.h"

namespace media {

// The extension (.bmp, .jpg or .jpeg, any letter case) chooses the decoder; the file is found through
// findFile. A BMP is decoded at once; a JPEG's header is checked now and its image decoded from the
// file when first drawn. Throws std::runtime_error naming the file and the reason, e.g.
// Cannot load picture "#_background1.bmp": the bitmap header is damaged (unknown header size 66)
std::shared_ptr<const toolkit::Graphic> loadPictureFile(const std::string& path);

} // namespace media
