// SPDX-License-Identifier: GPL-3.0-or-later
// Manual probe of the SDL backend: opens the game's window, fills it, reports every event on
// standard output, and answers a few keys. Not installed.
//
//   sdl_probe [--exit-after-frame] [--keep-in-front] [--sound FILE]
//
// Keys: S plays FILE, M plays FILE from memory, D plays a file that is no sound, X stops,
// H hides and V shows the pointer, P moves it to (100, 100), A sets an animated pointer,
// N clears it, G puts a hand over the top-left 200 x 200 pixels, C changes the colour, I minimises and restores,
// Z blocks for three seconds (as the pause after a ball hit), Q ends the probe.
#include "platform/sdl/sdl_platform.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

using namespace platform;

namespace {

long long monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

long cpuMillis() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

void fill(Platform& platform, uint32_t colour) {
    const FrameBuffer frame = platform.frame();
    for (int y = 0; y < frame.height; ++y) {
        uint32_t* row = frame.row(y);
        for (int x = 0; x < frame.width; ++x) {
            // A white square at the top left marks the frame's origin.
            row[x] = (x < 64 && y < 64) ? 0xFFFFFFFF : colour;
        }
    }
    platform.present({Rect{0, 0, frame.width, frame.height}});
}

std::shared_ptr<AnimatedPointer> makeBlinkingPointer() {
    auto pointer = std::make_shared<AnimatedPointer>();
    for (uint32_t colour : {0xFFFF0000u, 0xFF0000FFu}) {
        PointerImage image;
        image.width = image.height = 32;
        image.hotX = image.hotY = 16;
        image.pixels.assign(32 * 32, 0);
        for (int y = 8; y < 24; ++y) {
            for (int x = 8; x < 24; ++x) {
                image.pixels[y * 32 + x] = colour;
            }
        }
        pointer->images.push_back(std::move(image));
    }
    pointer->steps = {{0, 250}, {1, 250}};
    return pointer;
}

const char* buttonName(MouseButton button) {
    switch (button) {
    case MouseButton::Left: return "left";
    case MouseButton::Right: return "right";
    case MouseButton::Middle: return "middle";
    }
    return "?";
}

int run(Platform& platform, int argc, char** argv) {
    bool exitAfterFrame = false;
    bool keepInFront = false;
    std::string soundPath;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--exit-after-frame")) {
            exitAfterFrame = true;
        } else if (!std::strcmp(argv[i], "--keep-in-front")) {
            keepInFront = true;
        } else if (!std::strcmp(argv[i], "--sound") && i + 1 < argc) {
            soundPath = argv[++i];
        }
    }
    std::string soundData;
    if (!soundPath.empty()) {
        std::ifstream in(soundPath, std::ios::binary);
        soundData.assign(std::istreambuf_iterator<char>(in), {});
    }

    const Size screen = platform.screenSize();
    platform.createWindow("Hennix probe", {0, 0, screen.width, screen.height});
    platform.lockDesktop(true);
    platform.inhibitScreenSaver(true);
    uint32_t colour = 0xFF2060C0;
    fill(platform, colour);
    std::printf("first-frame %lld us-monotonic rss-kb %ld size %dx%d cpu-ms %ld\n", monotonicMicros(),
                residentKb(), screen.width, screen.height, cpuMillis());
    std::fflush(stdout);
    if (exitAfterFrame) {
        platform.exitProcess(0);
    }

    for (;;) {
        platform.waitEvent(1000);
        Event event;
        while (platform.pollEvent(event)) {
            switch (event.type) {
            case Event::Type::PointerMove:
                std::printf("move %d %d (pointerPos %d %d)\n", event.x, event.y, platform.pointerPos().x,
                            platform.pointerPos().y);
                break;
            case Event::Type::ButtonDown:
            case Event::Type::ButtonUp:
                std::printf("%s %s %d %d\n", event.type == Event::Type::ButtonDown ? "down" : "up",
                            buttonName(event.button), event.x, event.y);
                break;
            case Event::Type::FingerDown:
            case Event::Type::FingerMove:
            case Event::Type::FingerUp:
                std::printf("finger %s %ld %d %d\n",
                            event.type == Event::Type::FingerDown   ? "down"
                            : event.type == Event::Type::FingerMove ? "move"
                                                                    : "up",
                            long(event.finger), event.x, event.y);
                break;
            case Event::Type::CloseRequest:
            case Event::Type::End:
                std::printf("%s\n", event.type == Event::Type::End ? "end" : "close request");
                std::fflush(stdout);
                platform.exitProcess(0);
                break;  // not reached
            case Event::Type::Deactivate:
                std::printf("deactivate at %u\n", platform.ticks());
                if (keepInFront) {
                    platform.minimiseWindow();
                    platform.restoreWindow();
                }
                break;
            case Event::Type::Activate:
                std::printf("activate at %u\n", platform.ticks());
                break;
            case Event::Type::ScreenChange:
                std::printf("screen change: %dx%d\n", platform.screenSize().width, platform.screenSize().height);
                break;
            case Event::Type::Expose:
                std::printf("expose\n");
                fill(platform, colour);
                break;
            case Event::Type::KeyDown:
                std::printf("key %u\n", event.key);
                switch (event.key) {
                case 'S': platform.stopSound(); platform.playSoundFile(soundPath); break;
                case 'M':
                    platform.stopSound();
                    platform.playSoundMemory(reinterpret_cast<const uint8_t*>(soundData.data()), soundData.size());
                    break;
                case 'D': platform.stopSound(); platform.playSoundFile(platform.programPath()); break;
                case 'X': platform.stopSound(); break;
                case 'H': std::printf("pointer count %d\n", platform.showPointer(false)); break;
                case 'V': std::printf("pointer count %d\n", platform.showPointer(true)); break;
                case 'P':
                    platform.setPointerPos({100, 100});
                    std::printf("pointerPos %d %d\n", platform.pointerPos().x, platform.pointerPos().y);
                    break;
                case 'A': platform.setAnimatedPointer(makeBlinkingPointer()); break;
                case 'N': platform.setAnimatedPointer(nullptr); break;
                case 'G': platform.setPointerShape(PointerShape::Hand); break;
                case 'R': platform.setPointerShape(PointerShape::Arrow); break;
                case 'C': colour ^= 0x00FFFF00; fill(platform, colour); break;
                case 'I': platform.minimiseWindow(); platform.restoreWindow(); break;
                case 'Z': platform.sleep(3000); break;
                case 'Q': platform.exitProcess(0); break;
                default: break;
                }
                break;
            }
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<Platform> platform;
    try {
        platform = makeSdlPlatform();
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "sdl_probe: %s\n", error.what());
        return 1;
    }
    try {
        return run(*platform, argc, argv);
    } catch (const ProcessExit& exit) {
        platform->destroyWindow();
        return exit.code;
    }
}
