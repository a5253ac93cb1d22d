// SPDX-License-Identifier: GPL-3.0-or-later
// Time from process start to the first frame on the screen, and resident memory, processor time
// and the number of shared libraries once the picture has settled, for the game and the programs
// it is weighed against, in one private Xvfb at 1920 × 1080 with openbox managing it.
//
//   first_frame_bench [runs] [--busy] [--minimal] [--cpus N] [-- other-program args...]
//
//   --cpus N   everything runs on N of the machine's processors, 2 unless told (the X server, the
//              window manager, the programs and the spinning processes): the machine of a family
//              is not the build machine
//   --busy     a process a processor spins beside the programs all the time (nice 0, in this
//              benchmark's session, so that the scheduler's autogroups weigh them against the
//              programs)
//   --minimal  weighs the game against first_frame_minimal: SDL_Init, a full-screen window,
//              SDL_LoadBMP of the game's default background, one scaled blit, one update
//
// Two figures a start: "first pixels" when two rows of the screen first differ from the empty
// screen, and "complete" when they first show what they show once nothing has changed for a
// second (the game's whole start screen: background, status corner and its Start caption). A
// program that keeps moving, as tuxtype's title does, has only its first pixels.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "process.h"
#include "x_server.h"

namespace {

using namespace e2e;

// Two rows of the screen, as one hash: the one through the game's Start button, where its first
// frame always draws, and the middle one. Two requests a look, so that looking every millisecond
// takes little from the X server and the processors the programs measured need.
size_t rowsHash(Display* display, int width, int height)
{
    std::hash<std::string_view> hash;
    size_t value = 0;
    for (const int y : {12, height / 2}) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), 0, y, unsigned(width), 1, AllPlanes, ZPixmap);
        const size_t row = image ? hash(std::string_view(image->data, size_t(image->bytes_per_line))) : 0;
        value = value * 31 + row;
        if (image)
            XDestroyImage(image);
    }
    return value;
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

// User and system time of all the process's threads so far.
double processorMs(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long user = 0, system = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14)
            user = std::stoul(field);
        if (n == 15)
            system = std::stoul(field);
    }
    return double(user + system) * 1000.0 / double(sysconf(_SC_CLK_TCK));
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
    Figures(std::string name, std::vector<std::string> argv) : name(std::move(name)), argv(std::move(argv)) { }
    std::string name;
    std::vector<std::string> argv;
    std::vector<double> firstPixelsMs;
    std::vector<double> completeMs;
    std::vector<double> residentMb;
    std::vector<double> processorMs;
    std::vector<double> libraries;
};

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// One start of the program: when its first and its settled picture showed, what it holds then.
void measureOnce(XServer& server, Display* display, size_t empty, Figures& figures)
{
    SpawnOptions options;
    options.env = server.clientEnvironment();
    options.env.push_back("SDL_AUDIODRIVER=dummy");
    const auto start = Clock::now();
    Process program(figures.argv, options);
    double firstPixels = -1, lastChange = -1;
    size_t shown = empty;
    // Settled: a second without change; ten seconds at most.
    while (msSince(start) < 10000 && (lastChange < 0 || msSince(start) - lastChange < 1000)) {
        const size_t now = rowsHash(display, server.width(), server.height());
        if (now != shown) {
            lastChange = msSince(start);
            if (firstPixels < 0)
                firstPixels = lastChange;
            shown = now;
        }
        sleepFor(1ms);
    }
    const bool settled = lastChange >= 0 && msSince(start) - lastChange >= 1000;
    figures.firstPixelsMs.push_back(firstPixels);
    figures.completeMs.push_back(settled ? lastChange : -1);
    figures.residentMb.push_back(residentKb(program.pid()) / 1024.0);
    figures.processorMs.push_back(processorMs(program.pid()));
    figures.libraries.push_back(libraryCount(program.pid()));
    program.stop();
    sleepFor(300ms);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void report(const Figures& f)
{
    auto spread = [](const std::vector<double>& v) {
        char text[64];
        auto [low, high] = std::minmax_element(v.begin(), v.end());
        std::snprintf(text, sizeof text, "%6.1f (%6.1f-%6.1f)", median(v), *low, *high);
        return std::string(text);
    };
    const bool settles = std::none_of(f.completeMs.begin(), f.completeMs.end(), [](double ms) { return ms < 0; });
    std::printf("%-20s first pixels %s ms, complete %s ms; then: resident %5.1f MB, processor %s ms, %3.0f shared libraries\n",
                f.name.c_str(), spread(f.firstPixelsMs).c_str(), settles ? spread(f.completeMs).c_str() : "  (keeps changing)   ",
                median(f.residentMb), spread(f.processorMs).c_str(), median(f.libraries));
}

// The other program's name: its file's, without the folder.
std::string nameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// This process, and so everything it starts, on the first `count` of the processors it may use.
bool keepToProcessors(int count)
{
    cpu_set_t allowed, kept;
    CPU_ZERO(&kept);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &kept);
            ++taken;
        }
    if (CPU_COUNT(&kept) < count || sched_setaffinity(0, sizeof kept, &kept) != 0) {
        std::fprintf(stderr, "first_frame_bench: cannot keep to %d processors\n", count);
        return false;
    }
    return true;
}

[[noreturn]] void spin()
{
    for (;;)
        asm volatile("");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--spin") == 0)
        spin();
    int runs = 11;
    bool busy = false;
    int cpus = 2;
    std::vector<Figures> programs{Figures("hennix", {HENNIX_PROGRAM})};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--busy") {
            busy = true;
        } else if (arg == "--cpus" && i + 1 < argc) {
            cpus = std::stoi(argv[++i]);
        } else if (arg == "--minimal") {
            programs.emplace_back("first_frame_minimal", std::vector<std::string>{MINIMAL_PROGRAM, DEFAULT_MEDIA "/#_background1.bmp"});
        } else if (arg == "--") {
            if (i + 1 < argc)
                programs.emplace_back(nameOf(argv[i + 1]), std::vector<std::string>(argv + i + 1, argv + argc));
            break;
        } else {
            runs = std::stoi(arg);
        }
    }
    if (!keepToProcessors(cpus))
        return 1;
    XServer server(1920, 1080, true);
    Display* display = XOpenDisplay(server.display().c_str());
    const size_t empty = rowsHash(display, server.width(), server.height());
    std::vector<std::unique_ptr<Process>> spinners;
    if (busy) {
        for (int n = 0; n < cpus; ++n)
            spinners.push_back(std::make_unique<Process>(std::vector<std::string>{"/proc/self/exe", "--spin"}));
        sleepFor(500ms);
    }
    // The programs take turns, so that other work on the machine weighs on all alike.
    for (int run = 0; run < runs; ++run) {
        std::fprintf(stderr, "run %2d:", run + 1);
        for (Figures& program : programs) {
            measureOnce(server, display, empty, program);
            std::fprintf(stderr, "  %s %6.1f / %6.1f ms", program.name.c_str(), program.firstPixelsMs.back(), program.completeMs.back());
        }
        std::fputc('\n', stderr);
    }
    spinners.clear();
    XCloseDisplay(display);
    std::printf("%d runs on %d processors%s, medians (min-max):\n", runs, cpus, busy ? ", each kept busy by a spinning process" : "");
    for (const Figures& program : programs)
        report(program);
    for (size_t n = 1; n < programs.size(); ++n) {
        const double complete = median(programs[0].completeMs);
        const double other = median(programs[n].completeMs);
        const bool settles = std::none_of(programs[n].completeMs.begin(), programs[n].completeMs.end(), [](double ms) { return ms < 0; });
        std::printf("hennix complete / %s %s: %.2f\n", programs[n].name.c_str(), settles ? "complete" : "first pixels",
                    complete / (settles ? other : median(programs[n].firstPixelsMs)));
    }
    return 0;
}
