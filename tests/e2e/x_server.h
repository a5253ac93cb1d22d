// SPDX-License-Identifier: GPL-3.0-or-later
// A private X server for one test: Xvfb on a free display number, or Xorg with its dummy video
// driver where a test needs several monitors, without TCP and without any authority file of ours,
// optionally with openbox managing it, and a temporary home folder. All of it, the lock files of the
// display included, is gone when the object is.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "shot.h"

namespace e2e {

struct WindowInfo {
    unsigned long id = 0;
    Box bounds; // in screen coordinates
    bool viewable = false;
};

struct Monitor {
    Box bounds; // its place in the desktop
    bool primary = false;
};

struct ServerSetup {
    int width = 1024, height = 768; // Xvfb's screen
    bool windowManager = false;
    // Given: Xorg with the dummy driver instead of Xvfb, one output per monitor placed by xrandr;
    // the screen is then the desktop that holds them all. Xorg runs only for root here.
    std::vector<Monitor> monitors;
    // Loaded into the resource database (xrdb) before any client starts, such as "Xft.dpi: 192".
    std::string resources;

    static ServerSetup xvfb(int width, int height, bool windowManager)
    {
        ServerSetup setup;
        setup.width = width;
        setup.height = height;
        setup.windowManager = windowManager;
        return setup;
    }
};

struct PointerPlace {
    int x = 0, y = 0;
};

class XServer {
public:
    XServer(int width, int height, bool windowManager);
    explicit XServer(const ServerSetup& setup);
    // Why Xorg with the dummy driver cannot run here; empty when it can.
    static std::string whyNoXorg();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& display() const { return display_; }
    const std::filesystem::path& folder() const { return folder_; }
    // The environment of a client of this server.
    std::vector<std::string> clientEnvironment() const;

    Shot capture();
    // The top-level window of the process `pid` that is shown, if any.
    std::optional<WindowInfo> windowOf(pid_t pid);
    // The shown top-level window of this class (WM_CLASS), for programs that do not tell their pid.
    std::optional<WindowInfo> windowOfClass(const std::string& name);
    // The window the window manager calls active (0 without one).
    unsigned long activeWindow();
    // Where the pointer is, in screen coordinates.
    PointerPlace pointer();

    // Runs xdotool with these arguments; its exit code.
    int xdotool(const std::vector<std::string>& arguments);

    // What a test left behind: the display's lock and socket files and our folder.
    std::optional<WindowInfo> findWindow(const std::function<bool(unsigned long)>& wanted);

    static bool leftovers(const std::string& display, const std::filesystem::path& folder);

private:
    void startXvfb(const ServerSetup& setup);
    void startXorg(const ServerSetup& setup);
    void placeMonitors(const std::vector<Monitor>& monitors);
    void startServer(std::vector<std::string> argv, const std::string& log);
    // Runs an X client of this server to its end; its exit code.
    int runClient(const std::vector<std::string>& argv);

    int width_, height_;
    std::filesystem::path folder_;
    std::string display_;
    std::unique_ptr<Process> xvfb_;
    std::unique_ptr<Process> windowManager_;
    struct Connection;
    std::unique_ptr<Connection> x_;
};

} // namespace e2e
