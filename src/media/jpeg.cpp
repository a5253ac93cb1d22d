#include "media/jpeg.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "media/byte_reader.h"
#include "media/limits.h"

// libjpeg ends the process on an error unless error_exit is replaced. Ours jumps back with longjmp to the
// one function that called setjmp. Those functions hold no C++ object with a destructor and touch nothing
// but plain structs, so the jump skips no destructor; everything C++ lives in their callers.

namespace media {
namespace {

constexpr int kMaxScans = 500; // a progressive file with more is a trap (one scan can cost a full pass)

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct Session {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
};

[[noreturn]] void onError(j_common_ptr c)
{
    auto* e = reinterpret_cast<ErrorManager*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}

void onMessage(j_common_ptr, int) { } // warnings ("Corrupt JPEG data") are not reported

void onProgress(j_common_ptr c)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > kMaxScans) {
        auto* e = reinterpret_cast<ErrorManager*>(c->err);
        std::snprintf(e->message, sizeof e->message, "the JPEG file has more than %d scans", kMaxScans);
        std::longjmp(e->jump, 1);
    }
}

void prepare(Session& s)
{
    std::memset(&s, 0, sizeof s);
    s.cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.error_exit = onError;
    s.err.pub.emit_message = onMessage;
    s.progress.progress_monitor = onProgress;
}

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

// Returns an empty string when the header is acceptable, else the reason. No C++ objects here (setjmp).
const char* checkHeader(Session& s, const uint8_t* data, size_t size)
{
    if (setjmp(s.err.jump))
        return s.err.message;
    jpeg_create_decompress(&s.cinfo);
    jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&s.cinfo, TRUE);
    const jpeg_decompress_struct& c = s.cinfo;
    if (c.data_precision != 8)
        return "JPEG files with more than 8 bits per sample are not supported";
    if (c.image_width > unsigned(limits::kMaxPictureSide) || c.image_height > unsigned(limits::kMaxPictureSide)
        || uint64_t(c.image_width) * c.image_height > limits::kMaxPicturePixels)
        return "the picture is too large";
    switch (c.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
    case JCS_CMYK:
    case JCS_YCCK:
        break;
    default:
        return "the JPEG colour space is not supported";
    }
    for (int i = 0; i < c.comps_in_scan; ++i) {
        const int table = c.cur_comp_info[i]->quant_tbl_no; // 4 bits in the file; libjpeg checks it only later
        if (table < 0 || table >= NUM_QUANT_TBLS || c.quant_tbl_ptrs[table] == nullptr)
            return "a quantization table of the JPEG file is missing";
    }
    for (int i = 0; i < NUM_HUFF_TBLS; ++i)
        if (!huffmanTableSound(c.dc_huff_tbl_ptrs[i], true) || !huffmanTableSound(c.ac_huff_tbl_ptrs[i], false))
            return "a Huffman table of the JPEG file is damaged";
    return "";
}

// Decodes into `pixels` (width x height, already filled). Stops at the first error, keeping the rows so far.
void decodeInto(Session& s, const uint8_t* data, size_t size, uint32_t* pixels, JDIMENSION width, JDIMENSION height)
{
    if (setjmp(s.err.jump))
        return;
    jpeg_create_decompress(&s.cinfo);
    s.cinfo.progress = &s.progress;
    jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&s.cinfo, TRUE);
    if (s.cinfo.image_width != width || s.cinfo.image_height != height)
        return;
    const bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
    s.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&s.cinfo);
    if (s.cinfo.output_width != width || s.cinfo.output_height != height)
        return;
    JSAMPARRAY cmykRow = cmyk ? (*s.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.cinfo), JPOOL_IMAGE, width * 4, 1) : nullptr;
    while (s.cinfo.output_scanline < height) {
        uint32_t* dst = pixels + size_t(s.cinfo.output_scanline) * width;
        JSAMPROW row = cmyk ? cmykRow[0] : reinterpret_cast<JSAMPROW>(dst);
        if (jpeg_read_scanlines(&s.cinfo, &row, 1) != 1)
            return;
        if (cmyk) {
            // Adobe stores inverted CMYK: each value is already 255 - ink, so red = c * k / 255 (as djpeg).
            for (JDIMENSION x = 0; x < width; ++x) {
                const JSAMPLE* p = row + 4 * x;
                auto mul = [k = p[3]](int v) { return uint32_t((v * k + 127) / 255); };
                dst[x] = 0xFF000000u | mul(p[0]) << 16 | mul(p[1]) << 8 | mul(p[2]);
            }
        }
    }
    jpeg_finish_decompress(&s.cinfo);
}

class JpegGraphic final : public toolkit::Graphic {
public:
    JpegGraphic(std::vector<uint8_t> file, int width, int height)
        : file_(std::move(file))
        , width_(width)
        , height_(height)
    {
    }

    toolkit::Size size() const override { return { width_, height_ }; }

    const toolkit::Bitmap& pixels() const override
    {
        if (decoded_)
            return bitmap_;
        decoded_ = true; // once, whatever happens
        try {
            bitmap_ = toolkit::Bitmap(width_, height_, 0);
            auto session = std::make_unique<Session>();
            prepare(*session);
            decodeInto(*session, file_.data(), file_.size(), bitmap_.pixels.data(), JDIMENSION(width_), JDIMENSION(height_));
            jpeg_destroy_decompress(&session->cinfo);
        } catch (const std::bad_alloc&) {
            bitmap_ = toolkit::Bitmap();
        }
        file_.clear();
        file_.shrink_to_fit();
        return bitmap_;
    }

private:
    mutable std::vector<uint8_t> file_;
    mutable toolkit::Bitmap bitmap_;
    mutable bool decoded_ = false;
    int width_;
    int height_;
};

} // namespace

std::shared_ptr<const toolkit::Graphic> loadJpeg(std::vector<uint8_t> file)
{
    if (file.empty())
        throw DecodeError("the file is empty");
    if (file.size() < 2 || file[0] != 0xFF || file[1] != 0xD8)
        throw DecodeError("it is not a JPEG file");
    auto session = std::make_unique<Session>();
    prepare(*session);
    const char* reason = checkHeader(*session, file.data(), file.size());
    const bool libjpegSaid = reason == session->err.message;
    std::string text = reason;
    int width = int(session->cinfo.image_width), height = int(session->cinfo.image_height);
    jpeg_destroy_decompress(&session->cinfo);
    if (libjpegSaid)
        throw DecodeError("the JPEG data are damaged or not supported (libjpeg: " + text + ")");
    if (!text.empty())
        throw DecodeError(text);
    return std::make_shared<JpegGraphic>(std::move(file), width, height);
}

} // namespace media
