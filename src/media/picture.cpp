// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/picture.h"

#include <future>
#include <stdexcept>
#include <utility>

#include "media/bmp.h"
#include "media/byte_reader.h"
#include "media/file_lookup.h"
#include "media/jpeg.h"
#include "media/limits.h"
#include "media/text.h"

namespace media {

namespace {

using Loaded = std::shared_ptr<const toolkit::Graphic>;

struct Loading {
    std::string path;
    std::future<Loaded> result;
};

Loading& started()
{
    static Loading loading;
    return loading;
}

Loaded loadNow(const std::string& path)
{
    try {
        const bool bmp = endsWithIgnoringCase(path, ".bmp");
        const bool jpeg = endsWithIgnoringCase(path, ".jpg") || endsWithIgnoringCase(path, ".jpeg");
        if (!bmp && !jpeg)
            throw DecodeError("only .bmp, .jpg and .jpeg files are pictures");
        auto found = findFile(path);
        if (!found)
            throw DecodeError("the file does not exist");
        if (bmp)
            return std::make_shared<toolkit::BitmapGraphic>(decodeBmp(readWholeFile(*found, limits::kMaxPictureFileBytes)));
        // A JPEG keeps its file open, and reads it when first drawn, at the size it is drawn at.
        return loadJpegFile(*found);
    } catch (const DecodeError& e) {
        throw std::runtime_error("Cannot load picture \"" + path + "\": " + e.what());
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Cannot load picture \"" + path + "\": there is not enough memory");
    }
}

} // namespace

Loaded loadPictureFile(const std::string& path)
{
    Loading& loading = started();
    if (loading.result.valid() && loading.path == path) {
        Loading taken = std::exchange(loading, {});
        return taken.result.get();
    }
    return loadNow(path);
}

void startLoadingPicture(const std::string& path)
{
    started() = { path, std::async(std::launch::async, loadNow, path) };
}

} // namespace media
