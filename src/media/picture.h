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

// Starts loadPictureFile(path) on a thread of its own, so that a picture needed soon is read
// while the program does other things. The next loadPictureFile of the same path takes its result
// or its error, waiting for it if need be. Call both from the same thread; a later start replaces
// an earlier one that was not taken.
void startLoadingPicture(const std::string& path);

} // namespace media
