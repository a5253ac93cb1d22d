// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace e2e {
namespace {

// Windows come and go while we look at them; such errors are expected and harmless.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

std::string readDisplayNumber(int fd, Millis limit)
{
    std::string text;
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[32];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            text.append(buffer, size_t(n));
            if (text.find('\n') != std::string::npos) {
                return text.substr(0, text.find('\n'));
            }
        }
    }
    return {};
}

} // namespace

struct XServer::Connection {
    Display* display = nullptr;
    ~Connection()
    {
        if (display) {
            XCloseDisplay(display);
        }
    }
    std::optional<unsigned long> cardinal(Window window, const char* name)
    {
        Atom property = XInternAtom(display, name, True);
        if (property == None) {
            return std::nullopt;
        }
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<unsigned long> value;
        if (XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &type, &format, &items, &after, &data) ==
                Success &&
            data && items == 1 && format == 32) {
            value = *reinterpret_cast<unsigned long*>(data);
        }
        if (data) {
            XFree(data);
        }
        return value;
    }
};

XServer::XServer(int width, int height, bool windowManager) : XServer(ServerSetup::xvfb(width, height, windowManager)) { }

XServer::XServer(const ServerSetup& setup) : width_(setup.width), height_(setup.height)
{
    char pattern[] = "/tmp/hennix-e2e-XXXXXX";
    if (!mkdtemp(pattern)) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    folder_ = pattern;

    if (setup.monitors.empty()) {
        startXvfb(setup);
    } else {
        startXorg(setup);
    }

    x_ = std::make_unique<Connection>();
    XSetErrorHandler(ignoreXError);
    x_->display = XOpenDisplay(display_.c_str());
    if (!x_->display) {
        throw std::runtime_error("cannot open display " + display_);
    }
    if (!setup.monitors.empty()) {
        placeMonitors(setup.monitors);
    }
    if (!setup.resources.empty()) {
        const auto file = folder_ / "resources";
        std::ofstream(file) << setup.resources << "\n";
        if (runClient({"xrdb", "-merge", file.string()}) != 0) {
            throw std::runtime_error("xrdb failed");
        }
    }

    const bool windowManager = setup.windowManager;
    if (windowManager) {
        SpawnOptions wmOptions;
        wmOptions.env = clientEnvironment();
        wmOptions.log = (folder_ / "openbox.log").string();
        // openbox announces itself on the root window early in its start-up, and a window mapped before
        // the start-up ends may never be managed: the game then waits for good for its window to show.
        // The command given with --startup runs once openbox handles requests.
        const auto ready = folder_ / "openbox-ready";
        windowManager_ = std::make_unique<Process>(
            std::vector<std::string>{"openbox", "--sm-disable", "--startup", "/usr/bin/touch " + ready.string()}, wmOptions);
        const auto end = Clock::now() + 20s;
        while (!std::filesystem::exists(ready) || !x_->cardinal(DefaultRootWindow(x_->display), "_NET_SUPPORTING_WM_CHECK")) {
            if (Clock::now() >= end || !windowManager_->running()) {
                throw std::runtime_error("openbox did not start");
            }
            sleepFor(20ms);
        }
    }
}

void XServer::startServer(std::vector<std::string> argv, const std::string& log)
{
    // The server picks a free display number itself and writes it to the descriptor we give it.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    constexpr int childFd = 100;
    SpawnOptions options;
    options.log = (folder_ / log).string();
    options.passFd = pipeFds[1];
    options.passFdAs = childFd;
    argv.insert(argv.end(), {"-displayfd", std::to_string(childFd), "-nolisten", "tcp", "-noreset"});
    xvfb_ = std::make_unique<Process>(argv, options);
    close(pipeFds[1]);
    const std::string number = readDisplayNumber(pipeFds[0], 30s);
    close(pipeFds[0]);
    if (number.empty()) {
        throw std::runtime_error(argv[0] + " did not start; see " + options.log);
    }
    display_ = ":" + number;
}

void XServer::startXvfb(const ServerSetup& setup)
{
    const std::string screen = std::to_string(setup.width) + "x" + std::to_string(setup.height) + "x24";
    startServer({"Xvfb", "-screen", "0", screen}, "xvfb.log");
}

std::string XServer::whyNoXorg()
{
    if (geteuid() != 0) {
        return "Xorg with a configuration file of ours runs only for root";
    }
    for (const char* file : {"/usr/lib/xorg/Xorg", "/usr/lib/xorg/modules/drivers/dummy_drv.so"}) {
        if (!std::filesystem::exists(file)) {
            return std::string(file) + " is missing: scripts/install-deps --full installs it";
        }
    }
    return {};
}

// One output of the dummy driver for each monitor, the screen large enough for the desktop that
// holds them all, no input devices of the machine and no console switching.
void XServer::startXorg(const ServerSetup& setup)
{
    width_ = height_ = 0;
    for (const Monitor& m : setup.monitors) {
        width_ = std::max(width_, m.bounds.x + m.bounds.width);
        height_ = std::max(height_, m.bounds.y + m.bounds.height);
    }
    const auto config = folder_ / "xorg.conf";
    std::ofstream(config) << "Section \"ServerFlags\"\n"
                             "  Option \"AutoAddDevices\" \"false\"\n"
                             "  Option \"AutoAddGPU\" \"false\"\n"
                             "  Option \"DontVTSwitch\" \"true\"\n"
                             "EndSection\n"
                             "Section \"Device\"\n"
                             "  Identifier \"dummy\"\n"
                             "  Driver \"dummy\"\n"
                             "  VideoRam "
                          << (width_ * height_ * 4 / 1024 + 1024) << "\n"
                          << "EndSection\n"
                             "Section \"Monitor\"\n"
                             "  Identifier \"monitor\"\n"
                             "  HorizSync 5.0 - 1000.0\n"
                             "  VertRefresh 5.0 - 200.0\n"
                             "EndSection\n"
                             "Section \"Screen\"\n"
                             "  Identifier \"screen\"\n"
                             "  Device \"dummy\"\n"
                             "  Monitor \"monitor\"\n"
                             "  DefaultDepth 24\n"
                             "  SubSection \"Display\"\n"
                             "    Depth 24\n"
                             "    Virtual "
                          << width_ << " " << height_ << "\n"
                          << "  EndSubSection\n"
                             "EndSection\n";
    startServer({"Xorg", "-config", config.string(), "-logfile", (folder_ / "xorg.log").string(), "-novtswitch", "-sharevts"},
                "xorg.out");
}

// The dummy driver's outputs DUMMY0, DUMMY1, ... get the monitors' modes and places; the first one
// alone is on at the start. Waits until the server reports the desktop's new size.
void XServer::placeMonitors(const std::vector<Monitor>& monitors)
{
    std::vector<std::string> argv{"xrandr", "--fb", std::to_string(width_) + "x" + std::to_string(height_)};
    for (size_t i = 0; i < monitors.size(); ++i) {
        const Box& b = monitors[i].bounds;
        const std::string output = "DUMMY" + std::to_string(i), mode = std::to_string(b.width) + "x" + std::to_string(b.height);
        if (i > 0 && runClient({"xrandr", "--addmode", output, mode}) != 0) {
            throw std::runtime_error("xrandr could not give " + output + " the mode " + mode);
        }
        argv.insert(argv.end(), {"--output", output, "--mode", mode, "--pos", std::to_string(b.x) + "x" + std::to_string(b.y)});
        if (monitors[i].primary) {
            argv.push_back("--primary");
        }
    }
    if (runClient(argv) != 0) {
        throw std::runtime_error("xrandr could not place the monitors");
    }
    // The dummy driver tells of an output's connection when the server probes its outputs, as a
    // full query does; until then clients that read the server's last state (SDL) see the first
    // monitor alone. A real desktop probes on every plug.
    if (runClient({"xrandr", "--query"}) != 0) {
        throw std::runtime_error("xrandr could not query the monitors");
    }
    Display* d = x_->display;
    const auto end = Clock::now() + 20s;
    for (;;) {
        XWindowAttributes root{};
        XGetWindowAttributes(d, DefaultRootWindow(d), &root);
        if (root.width == width_ && root.height == height_) {
            return;
        }
        if (Clock::now() >= end) {
            throw std::runtime_error("the desktop did not take its new size");
        }
        sleepFor(20ms);
    }
}

int XServer::runClient(const std::vector<std::string>& argv)
{
    SpawnOptions options;
    options.env = clientEnvironment();
    options.log = (folder_ / "clients.log").string();
    return run(argv, options);
}

XServer::~XServer()
{
    windowManager_.reset();
    x_.reset();
    if (xvfb_) {
        xvfb_->stop(5000ms);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> XServer::clientEnvironment() const
{
    const std::string home = folder_.string();
    return {"DISPLAY=" + display_,
            "XAUTHORITY=" + home + "/no-authority",
            "HOME=" + home,
            "XDG_CONFIG_HOME=" + home + "/config",
            "XDG_CACHE_HOME=" + home + "/cache",
            "XDG_DATA_HOME=" + home + "/data",
            "XDG_RUNTIME_DIR=" + home};
}

Shot XServer::capture()
{
    Display* d = x_->display;
    XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, unsigned(width_), unsigned(height_), AllPlanes, ZPixmap);
    if (!image) {
        return {};
    }
    Shot shot(width_, height_);
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
                        image->blue_mask == 0xff && image->byte_order == LSBFirst;
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
        for (int x = 0; x < width_; ++x) {
            const unsigned long p = direct ? row[x] : XGetPixel(image, x, y);
            shot.set(x, y, {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)});
        }
    }
    XDestroyImage(image);
    return shot;
}

std::optional<WindowInfo> XServer::windowOf(pid_t pid)
{
    return findWindow([&](unsigned long window) {
        const auto owner = x_->cardinal(window, "_NET_WM_PID");
        return owner && pid_t(*owner) == pid;
    });
}

std::optional<WindowInfo> XServer::windowOfClass(const std::string& name)
{
    return findWindow([&](unsigned long window) {
        XClassHint hint{};
        if (!XGetClassHint(x_->display, window, &hint)) {
            return false;
        }
        const bool match = hint.res_class && name == hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
        return match;
    });
}

std::optional<WindowInfo> XServer::findWindow(const std::function<bool(unsigned long)>& wanted)
{
    Display* d = x_->display;
    const Window root = DefaultRootWindow(d);
    std::optional<WindowInfo> found;
    std::function<void(Window)> visit = [&](Window window) {
        if (found) {
            return;
        }
        if (wanted(window)) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(d, window, &attributes) && attributes.map_state == IsViewable) {
                int x = 0, y = 0;
                Window child = 0;
                XTranslateCoordinates(d, window, root, 0, 0, &x, &y, &child);
                found = WindowInfo{window, {x, y, attributes.width, attributes.height}, true};
                return;
            }
        }
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, window, &rootReturn, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {
                visit(children[i]);
            }
            if (children) {
                XFree(children);
            }
        }
    };
    visit(root);
    return found;
}

unsigned long XServer::activeWindow()
{
    return x_->cardinal(DefaultRootWindow(x_->display), "_NET_ACTIVE_WINDOW").value_or(0);
}

int XServer::xdotool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    SpawnOptions options;
    options.env = clientEnvironment();
    return run(argv, options);
}

PointerPlace XServer::pointer()
{
    Display* d = x_->display;
    Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &windowX, &windowY, &mask);
    return {x, y};
}

bool XServer::leftovers(const std::string& display, const std::filesystem::path& folder)
{
    const std::string number = display.substr(1);
    return std::filesystem::exists("/tmp/.X" + number + "-lock") || std::filesystem::exists("/tmp/.X11-unix/X" + number) ||
           std::filesystem::exists(folder);
}

} // namespace e2e
