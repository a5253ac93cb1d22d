// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/jpeg_session.h"

#include <cstring>

namespace media::jpeg {
namespace {

constexpr int kMaxScans = 500; // a progressive file with more is a trap (one scan can cost a full pass)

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

} // namespace

void prepare(Session& s)
{
    std::memset(&s, 0, sizeof s);
    s.cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.error_exit = onError;
    s.err.pub.emit_message = onMessage;
    s.progress.progress_monitor = onProgress;
}

void readFrom(Session& s, std::FILE* stream)
{
    std::rewind(stream);
    jpeg_stdio_src(&s.cinfo, stream);
}

} // namespace media::jpeg
