// Program entry: the real desktop backend, the application and its game window.
#include <cstdio>
#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/program.h"
#include "platform/sdl/sdl_platform.h"

// Pictures come and go in blocks of megabytes (a 1920 x 1080 background is 8 MB, its copy scaled
// to the window another few). glibc serves the first such block with mmap and, once it is freed,
// raises its threshold so that the next ones come from the heap, whose top is rarely free to give
// back: every change of background then leaves the process a little larger for good. A fixed
// threshold keeps every large block mapped on its own and returned to the system when freed, so
// memory stays flat over hours of play.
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
