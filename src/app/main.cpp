// Program entry: the real desktop backend, the application and its game window.
#include <cstdio>
#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/program.h"
#include "platform/sdl/sdl_platform.h"

// Pictures get blocks of their own (toolkit/large_blocks.h); the other large blocks that come and
// go while the game runs (text rendered for the countdown, the decoder's buffers) are left to
// malloc. glibc serves the first such block with mmap and, once it is freed, raises its
// threshold so that later ones come from the heap, whose top is rarely free to give back: a
// game of a few minutes then grew by 4 MB for good. A fixed threshold keeps memory flat.
static void keepLargeBlocksMapped()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

int main()
{
    keepLargeBlocksMapped();
    std::unique_ptr<platform::Platform> desktop;
    try {
        desktop = platform::makeSdlPlatform();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "hennix: %s\n", error.what());
        return 1;
    }
    Program program(*desktop);
    return program.run();
}
