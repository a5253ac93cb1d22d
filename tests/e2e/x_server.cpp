#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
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

XServer::XServer(int width, int height, bool windowManager) : width_(width), height_(height)
{
    char pattern[] = "/tmp/hennix-e2e-XXXXXX";
    if (!mkdtemp(pattern)) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    folder_ = pattern;

    // Xvfb picks a free display number itself and writes it to the descriptor we give it.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    constexpr int childFd = 100;
    SpawnOptions options;
    options.log = (folder_ / "xvfb.log").string();
    options.passFd = pipeFds[1];
    options.passFdAs = childFd;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    xvfb_ = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(childFd), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
        options);
    close(pipeFds[1]);
    const std::string number = readDisplayNumber(pipeFds[0], 20s);
    close(pipeFds[0]);
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start");
    }
    display_ = ":" + number;

    x_ = std::make_unique<Connection>();
    XSetErrorHandler(ignoreXError);
    x_->display = XOpenDisplay(display_.c_str());
    if (!x_->display) {
        throw std::runtime_error("cannot open display " + display_);
    }

    if (windowManager) {
        SpawnOptions wmOptions;
        wmOptions.env = clientEnvironment();
        wmOptions.log = (folder_ / "openbox.log").string();
        windowManager_ = std::make_unique<Process>(std::vector<std::string>{"openbox", "--sm-disable"}, wmOptions);
        // openbox announces itself on the root window once it manages the screen.
        const auto end = Clock::now() + 20s;
        while (!x_->cardinal(DefaultRootWindow(x_->display), "_NET_SUPPORTING_WM_CHECK")) {
            if (Clock::now() >= end || !windowManager_->running()) {
                throw std::runtime_error("openbox did not start");
            }
            sleepFor(20ms);
        }
    }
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

bool XServer::leftovers(const std::string& display, const std::filesystem::path& folder)
{
    const std::string number = display.substr(1);
    return std::filesystem::exists("/tmp/.X" + number + "-lock") || std::filesystem::exists("/tmp/.X11-unix/X" + number) ||
           std::filesystem::exists(folder);
}

} // namespace e2e
