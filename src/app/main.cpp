// Program entry: the real desktop backend, the application and its game window.
#include <cstdio>
#include <exception>

#include "app/program.h"
#include "platform/sdl/sdl_platform.h"

int main()
{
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
