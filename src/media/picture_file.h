// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a background picture file: the extension chooses the decoder.
#pragma once

#include <future>
#include <memory>
#include <string>

#include "toolkit/bitmap.h"

namespace media {

// The extension (.bmp, .jpg or .jpeg, any letter case) chooses the decoder; the file is found through
// findFile. A BMP is decoded at once; a JPEG's header is checked now and its image decoded from the
// file when first drawn. The pixels are made in `memory`. Throws std::runtime_error naming the file
// and the reason, e.g.
// Cannot load picture "#_background1.bmp": the bitmap header is damaged (unknown header size 66)
std::shared_ptr<const toolkit::Graphic> loadPictureFile(const std::string& path, toolkit::PixelAllocator memory = {});

// loadPictureFile on a thread of its own, for a picture needed soon.
class PictureLoading {
public:
    PictureLoading() = default; // nothing loading
    PictureLoading(std::string path, toolkit::PixelAllocator memory);
    PictureLoading(PictureLoading&&) = default;
    PictureLoading& operator=(PictureLoading&&) = default;
    ~PictureLoading() = default; // waits for the thread, as std::async's futures do

    // The path it was started for; "" when nothing is loading.
    const std::string& path() const { return path_; }
    // The picture, or its error thrown, waiting for it if need be. Once: then nothing is loading.
    std::shared_ptr<const toolkit::Graphic> take();
    // Waits until the file is read (or has failed).
    void wait() const
    {
        if (result_.valid())
            result_.wait();
    }

private:
    std::string path_;
    std::future<std::shared_ptr<const toolkit::Graphic>> result_;
};

} // namespace media
