// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/picture_file.h"

#include <unistd.h>

#include <future>
#include <stdexcept>
#include <utility>

#include "base/ascii.h"
#include "base/translation.h"
#include "media/bmp.h"
#include "media/byte_reader.h"
#include "media/file_lookup.h"
#include "media/jpeg.h"
#include "media/limits.h"

namespace media {

namespace {

using Loaded = std::shared_ptr<const toolkit::Graphic>;

std::string cannotLoad(const std::string& path, const char* reason)
{
    // TRANSLATORS: an error box. %1$s is a picture file of the game's or of the family's own (a
    // background), %2$s the reason, one of the texts that start in lower case, such as "the file
    // is empty"; where your language starts a sentence after a colon with a capital, so do they.
    return formatText(_("Cannot load picture \"%1$s\": %2$s"), { path, reason });
}

// A bitmap file, decoded at once. It keeps the file open so that pixels given back can be decoded
// again from the same file, even if it was renamed or removed since; a file changed in between so
// that it no longer decodes, or decodes to another size, leaves nothing to draw.
class BmpFileGraphic final : public toolkit::Graphic {
public:
    BmpFileGraphic(OpenFile file, toolkit::PixelAllocator memory) : descriptor_(file.descriptor), memory_(std::move(memory))
    {
        try {
            bitmap_ = decode();
        } catch (...) {
            ::close(descriptor_);
            throw;
        }
        size_ = { bitmap_.width, bitmap_.height };
        opaque_ = bitmap_.opaque();
    }
    ~BmpFileGraphic() override { ::close(descriptor_); }
    BmpFileGraphic(const BmpFileGraphic&) = delete;
    BmpFileGraphic& operator=(const BmpFileGraphic&) = delete;

    toolkit::Size size() const override { return size_; }
    bool knownOpaque() const override { return opaque_; }

    const toolkit::Bitmap& pixelsFor(toolkit::Size) const override
    {
        if (released_) {
            released_ = false;
            try {
                bitmap_ = decode();
            } catch (const DecodeError&) {
                bitmap_ = toolkit::Bitmap();
            } catch (const std::bad_alloc&) {
                bitmap_ = toolkit::Bitmap();
            }
            if (bitmap_.width != size_.width || bitmap_.height != size_.height)
                bitmap_ = toolkit::Bitmap();
            opaque_ = opaque_ && bitmap_.opaque();
        }
        return bitmap_;
    }

    void releasePixels() const override
    {
        if (!bitmap_.empty()) {
            bitmap_ = toolkit::Bitmap();
            released_ = true;
        }
    }

private:
    toolkit::Bitmap decode() const { return decodeBmp(readWholeFile(descriptor_, limits::kMaxPictureFileBytes, memory_), memory_); }

    int descriptor_;
    toolkit::PixelAllocator memory_;
    toolkit::Size size_;
    mutable toolkit::Bitmap bitmap_;
    mutable bool opaque_ = false;
    mutable bool released_ = false;
};

} // namespace

Loaded loadPictureFile(const std::string& path, toolkit::PixelAllocator memory)
{
    try {
        const bool bmp = ascii::endsWithIgnoringCase(path, ".bmp");
        const bool jpeg = ascii::endsWithIgnoringCase(path, ".jpg") || ascii::endsWithIgnoringCase(path, ".jpeg");
        if (!bmp && !jpeg)
            throw DecodeError(_("only .bmp, .jpg and .jpeg files are pictures"));
        auto found = findFile(path);
        if (!found)
            throw DecodeError(_("the file does not exist"));
        if (bmp)
            return std::make_shared<BmpFileGraphic>(openFileForReading(*found), std::move(memory));
        // A JPEG keeps its file open, and reads it when first drawn, at the size it is drawn at.
        return loadJpegFile(*found, std::move(memory));
    } catch (const DecodeError& e) {
        throw std::runtime_error(cannotLoad(path, e.what()));
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(cannotLoad(path, _("there is not enough memory")));
    }
}

PictureLoading::PictureLoading(std::string path, toolkit::PixelAllocator memory)
    : path_(std::move(path)), result_(std::async(std::launch::async, loadPictureFile, path_, std::move(memory)))
{
}

Loaded PictureLoading::take()
{
    path_.clear();
    return std::exchange(result_, {}).get();
}

} // namespace media
