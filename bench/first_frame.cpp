// SPDX-License-Identifier: GPL-3.0-or-later
// Time from process start to the first frame on the screen, and resident memory and the number of
// shared libraries mapped one second after it, for the game and for any other program given on the command line, in one private Xvfb at 1920 × 1080.
//
//   first_frame_bench [runs] [-- other-program args...]
//
// A frame counts as shown when the pixels of two rows differ from the empty screen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "process.h"
#include "x_server.h"

namespace {

using namespace e2e;

// Two rows of the screen: the one through the game's Start button, where its first frame always
// draws, and the middle one. Two requests a look, so that looking every millisecond takes little
// from the X server and the processors the programs measured need.
std::vector<unsigned long> samplePoints(Display* display, int width, int height)
{
    std::vector<unsigned long> values;
    for (const int y : {12, height / 2}) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), 0, y, unsigned(width), 1, AllPlanes, ZPixmap);
        for (int x = 0; x < width; ++x)
            values.push_back(image ? XGetPixel(image, x, 0) : 0);
        if (image)
            XDestroyImage(image);
    }
    return values;
}

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Shared libraries mapped into the process, the program's own loader included.
int libraryCount(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        if (name.find(".so") != std::string::npos)
            libraries.insert(path);
    }
    return int(libraries.size());
}

struct Figures {
    std::vector<double> firstFrameMs;
    std::vector<double> residentMb;
    std::vector<double> libraries;
};

// One start of the program: when its first frame showed, what it holds a second later.
void measureOnce(XServer& server, Display* display, const std::vector<unsigned long>& empty, const std::vector<std::string>& argv,
                 Figures& figures)
{
    SpawnOptions options;
    options.env = server.clientEnvironment();
    options.env.push_back("SDL_AUDIODRIVER=dummy");
    const auto start = Clock::now();
    Process program(argv, options);
    double shownAfter = -1;
    while (Clock::now() - start < 10s) {
        if (samplePoints(display, server.width(), server.height()) != empty) {
            shownAfter = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        sleepFor(1ms);
    }
    sleepFor(1000ms);
    figures.firstFrameMs.push_back(shownAfter);
    figures.residentMb.push_back(residentKb(program.pid()) / 1024.0);
    figures.libraries.push_back(libraryCount(program.pid()));
    program.stop();
    sleepFor(300ms);
}

void report(const char* name, Figures f)
{
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    auto [minFrame, maxFrame] = std::minmax_element(f.firstFrameMs.begin(), f.firstFrameMs.end());
    std::printf("%-12s first frame: median %6.1f ms (min %6.1f, max %6.1f); after 1 s: resident median %5.1f MB, "
                "%3.0f shared libraries\n",
                name, median(f.firstFrameMs), *minFrame, *maxFrame, median(f.residentMb), median(f.libraries));
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 && std::string(argv[1]) != "--" ? std::stoi(argv[1]) : 11;
    std::vector<std::string> other;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--") {
            other.assign(argv + i + 1, argv + argc);
            break;
        }
    XServer server(1920, 1080, false);
    Display* display = XOpenDisplay(server.display().c_str());
    const std::vector<unsigned long> empty = samplePoints(display, server.width(), server.height());
    // The programs take turns, so that other work on the machine weighs on both alike.
    Figures game, others;
    for (int run = 0; run < runs; ++run) {
        measureOnce(server, display, empty, {HENNIX_PROGRAM}, game);
        std::fprintf(stderr, "run %2d: hennix %6.1f ms", run + 1, game.firstFrameMs.back());
        if (!other.empty()) {
            measureOnce(server, display, empty, other, others);
            std::fprintf(stderr, ", other %6.1f ms", others.firstFrameMs.back());
        }
        std::fputc('\n', stderr);
    }
    XCloseDisplay(display);
    report("hennix", game);
    if (!other.empty())
        report(other.front().substr(other.front().find_last_of('/') + 1).c_str(), others);
    return 0;
}
