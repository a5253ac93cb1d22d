// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/alsa_messages.h"

#include <dlfcn.h>

namespace platform {
namespace {

// The shape of ALSA's snd_lib_error_handler_t.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void sayNothing(const char*, int, const char*, int, const char*, ...) {}

SetErrorHandler setter(void* library) {
    // Null without the library or without the symbol, so callers test the result before calling
    // it.
    return library ? reinterpret_cast<SetErrorHandler>(::dlsym(library, "snd_lib_error_set_handler")) : nullptr;
}

} // namespace

QuietAlsa::QuietAlsa() : library_(::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    if (SetErrorHandler set = setter(library_)) {
        set(sayNothing);
    }
}

QuietAlsa::~QuietAlsa() {
    // Null restores ALSA's default handler. This comes before the close because SDL may keep the
    // library loaded, and it would otherwise go on calling sayNothing.
    if (SetErrorHandler set = setter(library_)) {
        set(nullptr);
    }
    if (library_) {
        ::dlclose(library_);
    }
}

} // namespace platform
