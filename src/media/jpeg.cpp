// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/jpeg.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <span>
#include <string>

#include <unistd.h>

#include "base/translation.h"
#include "media/byte_reader.h"
#include "media/exif.h"
#include "media/file_lookup.h"
#include "media/jpeg_decode.h"
#include "media/jpeg_session.h"
#include "media/limits.h"

namespace media {
namespace {

using jpeg::Session;

// Where a graphic's compressed data come from: its file, kept open, or bytes in memory; read as a stream.
class JpegInput {
public:
    explicit JpegInput(const std::string& resolvedPath)
    {
        const OpenFile file = openFileForReading(resolvedPath);
        size_ = file.size;
        stream_ = fdopen(file.descriptor, "rb");
        if (!stream_) {
            ::close(file.descriptor);
            throw DecodeError(_("the file cannot be read"));
        }
        std::setvbuf(stream_, nullptr, _IOFBF, 64 << 10);
    }
    explicit JpegInput(std::vector<uint8_t> bytes)
        : bytes_(std::move(bytes))
        , size_(bytes_.size())
    {
        if (!bytes_.empty() && !(stream_ = fmemopen(bytes_.data(), bytes_.size(), "rb")))
            throw std::bad_alloc();
    }
    ~JpegInput()
    {
        if (stream_)
            std::fclose(stream_);
    }
    JpegInput(const JpegInput&) = delete;
    JpegInput& operator=(const JpegInput&) = delete;

    uint64_t size() const { return size_; }
    std::FILE* stream() const { return stream_; }

private:
    std::vector<uint8_t> bytes_;
    uint64_t size_ = 0;
    std::FILE* stream_ = nullptr;
};

// Mirrors libjpeg's own test in jpeg_make_d_derived_tbl, which otherwise fails only when decoding starts.
bool huffmanTableSound(const JHUFF_TBL* t, bool dc)
{
    if (t == nullptr)
        return true;
    int symbols = 0, longest = 0;
    for (int l = 1; l <= 16; ++l) {
        symbols += t->bits[l];
        if (t->bits[l])
            longest = l;
    }
    if (symbols > 256)
        return false;
    long code = 0;
    for (int l = 1; l <= longest; ++l) {
        code += t->bits[l];
        if (code >= (1L << l))
            return false;
        code <<= 1;
    }
    if (dc)
        for (int i = 0; i < symbols; ++i)
            if (t->huffval[i] > 15)
                return false;
    return true;
}

// A file whose scans are decoded one after another (progressive ones) keeps every coefficient of the
// picture while it decodes: this many bytes, as libjpeg's coefficient buffer holds them.
uint64_t wholeCoefficientBytes(const jpeg_decompress_struct& c)
{
    uint64_t bytes = 0;
    for (int i = 0; i < c.num_components; ++i) {
        const jpeg_component_info& comp = c.comp_info[i];
        auto roundUp = [](uint64_t n, uint64_t m) { return m ? (n + m - 1) / m * m : n; };
        bytes += roundUp(comp.width_in_blocks, comp.h_samp_factor) * roundUp(comp.height_in_blocks, comp.v_samp_factor)
            * DCTSIZE2 * sizeof(JCOEF);
    }
    return bytes;
}

bool tooLarge(const jpeg_decompress_struct& c)
{
    if (c.image_width > unsigned(limits::kMaxJpegSide) || c.image_height > unsigned(limits::kMaxJpegSide))
        return true;
    if (jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&c)))
        return wholeCoefficientBytes(c) > limits::kMaxJpegCoefficientBytes;
    return uint64_t(c.image_width) * c.image_height > limits::kMaxJpegPixels;
}

// Returns an empty string when the header is acceptable, else the reason. No C++ objects here (setjmp).
const char* checkHeader(Session& s, std::FILE* stream)
{
    if (setjmp(s.err.jump))
        return s.err.message;
    jpeg_create_decompress(&s.cinfo);
    jpeg::readFrom(s, stream);
    jpeg_save_markers(&s.cinfo, JPEG_APP0 + 1, 0xFFFF); // Exif
    jpeg_read_header(&s.cinfo, TRUE);
    const jpeg_decompress_struct& c = s.cinfo;
    if (c.data_precision != 8)
        return _("JPEG files with more than 8 bits per sample are not supported");
    if (tooLarge(c))
        return _("the picture is too large");
    switch (c.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
    case JCS_CMYK:
    case JCS_YCCK:
        break;
    default:
        return _("the JPEG colour space is not supported");
    }
    for (int i = 0; i < c.comps_in_scan; ++i) {
        const int table = c.cur_comp_info[i]->quant_tbl_no; // 4 bits in the file; libjpeg checks it only later
        if (table < 0 || table >= NUM_QUANT_TBLS || c.quant_tbl_ptrs[table] == nullptr)
            return _("a quantization table of the JPEG file is missing");
    }
    for (int i = 0; i < NUM_HUFF_TBLS; ++i)
        if (!huffmanTableSound(c.dc_huff_tbl_ptrs[i], true) || !huffmanTableSound(c.ac_huff_tbl_ptrs[i], false))
            return _("a Huffman table of the JPEG file is damaged");
    return "";
}

int orientationOf(const jpeg_decompress_struct& c)
{
    for (jpeg_saved_marker_ptr m = c.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::equal(m->data, m->data + 6, "Exif\0\0"))
            return exifOrientation(std::span<const uint8_t>(m->data, m->data_length));
    return 1;
}

class JpegGraphic final : public toolkit::Graphic {
public:
    JpegGraphic(std::unique_ptr<JpegInput> input, toolkit::Size stored, int orientation, toolkit::PixelAllocator memory)
        : input_(std::move(input))
        , stored_(stored)
        , orientation_(orientation)
        , shown_(orientation >= 5 ? toolkit::Size { stored.height, stored.width } : stored)
        , memory_(std::move(memory))
    {
    }

    toolkit::Size size() const override { return shown_; }
    bool turnedUpright() const override { return orientation_ >= 5; }

    // Decodes once for the first size asked, and again only for a larger one while the picture has
    // not been decoded at its full size.
    const toolkit::Bitmap& pixelsFor(toolkit::Size drawn) const override
    {
        const toolkit::Size want { std::clamp(drawn.width, 0, shown_.width), std::clamp(drawn.height, 0, shown_.height) };
        if (decoded_ && want.width <= decodedFor_.width && want.height <= decodedFor_.height)
            return bitmap_;
        decoded_ = true;
        decodedFor_ = want;
        bitmap_ = toolkit::Bitmap();
        try {
            bitmap_ = jpeg::decode(input_->stream(), jpeg::planFor(stored_, orientation_, want), memory_);
        } catch (const std::bad_alloc&) {
            bitmap_ = toolkit::Bitmap();
        }
        return bitmap_;
    }

    // The file stays open, so the pixels can be decoded from it again.
    void releasePixels() const override
    {
        if (decoded_) {
            bitmap_ = toolkit::Bitmap();
            decoded_ = false;
        }
    }

private:
    std::unique_ptr<JpegInput> input_;
    toolkit::Size stored_;
    int orientation_;
    toolkit::Size shown_;
    toolkit::PixelAllocator memory_;
    mutable toolkit::Bitmap bitmap_;
    mutable bool decoded_ = false;
    mutable toolkit::Size decodedFor_;
};

std::shared_ptr<const toolkit::Graphic> load(std::unique_ptr<JpegInput> input, toolkit::PixelAllocator memory)
{
    if (input->size() == 0)
        throw DecodeError(_("the file is empty"));
    uint8_t start[2] = {};
    std::rewind(input->stream());
    if (std::fread(start, 1, 2, input->stream()) != 2 || start[0] != 0xFF || start[1] != 0xD8)
        throw DecodeError(_("it is not a JPEG file"));
    auto session = std::make_unique<Session>();
    jpeg::prepare(*session);
    const char* reason = checkHeader(*session, input->stream());
    const bool libjpegSaid = reason == session->err.message;
    std::string text = reason;
    const toolkit::Size stored { int(session->cinfo.image_width), int(session->cinfo.image_height) };
    const int orientation = text.empty() ? orientationOf(session->cinfo) : 1;
    jpeg_destroy_decompress(&session->cinfo);
    if (libjpegSaid)
        // TRANSLATORS: %s is libjpeg's own message, in English.
        throw DecodeError(formatText(_("the JPEG data are damaged or not supported (libjpeg: %s)"), { text }));
    if (!text.empty())
        throw DecodeError(text);
    return std::make_shared<JpegGraphic>(std::move(input), stored, orientation, std::move(memory));
}

} // namespace

std::shared_ptr<const toolkit::Graphic> loadJpegFile(const std::string& resolvedPath, toolkit::PixelAllocator memory)
{
    return load(std::make_unique<JpegInput>(resolvedPath), std::move(memory));
}

std::shared_ptr<const toolkit::Graphic> loadJpeg(std::vector<uint8_t> file)
{
    return load(std::make_unique<JpegInput>(std::move(file)), {});
}

} // namespace media
