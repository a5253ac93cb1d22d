// SPDX-License-Identifier: GPL-3.0-or-later
// What the JPEG header check and the decoder share: one libjpeg decompression with our error handling.
//
// libjpeg ends the process on an error unless error_exit is replaced. Ours jumps back with longjmp to the
// one function that called setjmp. Those functions hold no C++ object with a destructor and touch nothing
// but plain structs, so the jump skips no destructor; everything C++ lives in their callers.
#pragma once

#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>

namespace media::jpeg {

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

// Clears the session and installs the error handling and the scan limit.
void prepare(Session& s);

// libjpeg's input from an open stream, read in large chunks, from its start.
void readFrom(Session& s, std::FILE* stream);

} // namespace media::jpeg
