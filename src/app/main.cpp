// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the real desktop backend, the application and its game window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/command_line.h"
#include "app/program.h"
#include "app/startup_preload.h"
#include "app/translation.h"
#include "platform/instance_guard.h"
#include "platform/sdl/sdl_platform.h"

// Pictures get blocks of their own (toolkit/large_blocks.h); the other large blocks that come and
// go while the game runs are left to malloc. glibc maps blocks of 128 KB and more on their own at
// first, and each time one is freed raises that threshold to its size, so that later ones come
// from the heap, whose top is rarely free to give back: a game of a few minutes then grew by 2 MB
// for good. A fixed threshold of a megabyte keeps memory flat. Lower is worse: the countdown's text blocks
// (a few hundred kilobytes each frame) would then be mapped afresh every time, and page faults
// doubled its processor use.
static void keepLargeBlocksMapped()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

int main(int argc, char** argv)
{
    // The texts follow the letters' language; the catalogues lie beside the game's data.
    const auto useLanguage = [](const std::string& language) { useMessageLanguage(language, localeFolder(platform::runningProgramPath())); };
    const CommandLine commandLine = parseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), [](const char* name) { return std::getenv(name); }, useLanguage);
    switch (commandLine.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        std::fputs(commandLine.message.c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case CommandLine::Action::Fail:
        std::fprintf(stderr, "%s\n", commandLine.message.c_str());
        return kExitUsage;
    case CommandLine::Action::Run:
        std::fputs(commandLine.message.c_str(), stderr);
        break;
    }

    // One game per desktop: a second start brings the running one to the front and ends.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* token = std::getenv("XDG_ACTIVATION_TOKEN");
    platform::InstanceGuard guard(platform::desktopKey(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY")),
                                  runtime && *runtime == '/' ? runtime : "", token ? token : "");
    if (guard.outcome() == platform::InstanceGuard::Outcome::HandedOver) {
        std::puts(_("Hennix is already running on this desktop: it was brought to the front."));
        return 0;
    }

    keepLargeBlocksMapped();
    platform::prepareSdlEnvironment();
    // The fonts and the first background are read while the display is opened and the window made.
    StartupPreload preload = StartupPreload::forGame(commandLine.options, platform::runningProgramPath());
    std::unique_ptr<platform::Platform> desktop;
    try {
        desktop = platform::makeSdlPlatform(commandLine.options.display, &guard);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "hennix: %s\n", error.what());
        return 1;
    }
    Program program(*desktop, commandLine.options, std::move(preload));
    return program.run();
}
