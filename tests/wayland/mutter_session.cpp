// SPDX-License-Identifier: GPL-3.0-or-later
#include "mutter_session.h"

#include "ppm.h"

#include <cstdio>
#include <cstdlib>

namespace e2e {
namespace {

// mutter picks Xwayland's display number itself and names it in its log.
std::string xDisplayFromLog(const std::filesystem::path& log)
{
    const std::string text = readFile(log);
    const std::string named = "Using public X11 display :";
    const size_t at = text.find(named);
    if (at == std::string::npos) {
        return {};
    }
    const size_t digits = at + named.size();
    const size_t end = text.find_first_not_of("0123456789", digits);
    return end == digits ? std::string() : ":" + text.substr(digits, end - digits);
}

// The authority file mutter writes for its Xwayland into the runtime folder.
std::string xAuthorityIn(const std::filesystem::path& runtime)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(runtime, error)) {
        if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth.")) {
            return entry.path().string();
        }
    }
    return {};
}

} // namespace

std::optional<std::string> MutterSession::unavailable()
{
    // xev and weston-flower are the other windows the tests open.
    if (auto missing = missingProgram(
            {"mutter", "dbus-daemon", "Xwayland", "xprop", "xwininfo", "xdotool", "import", "xev", "weston-flower"})) {
        return missing;
    }
    return std::nullopt;
}

MutterSession::MutterSession(int width, int height, bool screenCast)
{
    folders_ = makeSessionFolders("mutter");
    const std::string busAddress = "unix:path=" + (folders_.runtime / "bus").string();
    SpawnOptions busOptions;
    busOptions.log = (folders_.folder / "bus.log").string();
    bus_ = std::make_unique<Process>(
        cleanCommand(folders_, {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + busAddress}), busOptions);
    const auto end = Clock::now() + 20s;
    while (Clock::now() < end && !std::filesystem::exists(folders_.runtime / "bus")) {
        sleepFor(50ms);
    }
    if (screenCast) {
        startPipeWire(busAddress);
    }
    const auto log = folders_.folder / "mutter.log";
    SpawnOptions options;
    options.log = log.string();
    mutter_ = std::make_unique<Process>(cleanCommand(folders_, {"DBUS_SESSION_BUS_ADDRESS=" + busAddress, "mutter", "--headless",
                                               "--wayland", "--wayland-display=" + std::string(socketName),
                                               "--virtual-monitor",
                                               std::to_string(width) + "x" + std::to_string(height)}),
                                        options);
    while (Clock::now() < end && mutter_->running()) {
        xDisplay_ = xDisplayFromLog(log);
        xAuthority_ = xAuthorityIn(folders_.runtime);
        // Up once it manages the X screen too.
        if (!xDisplay_.empty() && !xAuthority_.empty() && std::filesystem::exists(folders_.runtime / socketName) &&
            xOutput({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos) {
            ready_ = true;
            return;
        }
        sleepFor(100ms);
    }
}

void MutterSession::startPipeWire(const std::string& busAddress)
{
    SpawnOptions options;
    options.log = (folders_.folder / "pipewire.log").string();
    pipewire_ = std::make_unique<Process>(cleanCommand(folders_, {"DBUS_SESSION_BUS_ADDRESS=" + busAddress, "pipewire"}), options);
    const auto end = Clock::now() + 10s;
    while (Clock::now() < end && !std::filesystem::exists(folders_.runtime / "pipewire-0")) {
        sleepFor(50ms);
    }
    options.log = (folders_.folder / "wireplumber.log").string();
    wireplumber_ = std::make_unique<Process>(cleanCommand(folders_, {"DBUS_SESSION_BUS_ADDRESS=" + busAddress, "wireplumber"}), options);
}

MutterSession::~MutterSession()
{
    mutter_.reset();
    wireplumber_.reset();
    pipewire_.reset();
    bus_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folders_.folder, ignored);
}

std::vector<std::string> MutterSession::client(const std::vector<std::string>& argv, bool xwayland) const
{
    std::vector<std::string> line;
    if (xwayland) {
        line = {"DISPLAY=" + xDisplay_, "XAUTHORITY=" + xAuthority_};
    } else {
        line = {"WAYLAND_DISPLAY=" + std::string(socketName)};
    }
    line.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folders_.runtime / "bus").string());
    line.insert(line.end(), argv.begin(), argv.end());
    return cleanCommand(folders_, line);
}

std::string MutterSession::xOutput(const std::vector<std::string>& argv)
{
    const auto file = folders_.folder / "x-output.txt";
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    SpawnOptions options;
    options.log = file.string();
    return run(client(argv, true), options) == 0 ? readFile(file) : std::string();
}

Shot MutterSession::captureWindow(unsigned long window)
{
    const auto file = folders_.folder / "window.ppm";
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    if (run(client({"import", "-window", std::to_string(window), "-depth", "8", "ppm:" + file.string()}, true)) != 0) {
        return {};
    }
    return readPpm(file);
}

bool MutterSession::xInFront(unsigned long window)
{
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", window);
    const std::string root = xOutput({"xprop", "-root", "_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST_STACKING"});
    const std::string active = "_NET_ACTIVE_WINDOW(WINDOW): window id # " + std::string(hex) + "\n";
    const size_t stacking = root.find("_NET_CLIENT_LIST_STACKING");
    const size_t last = root.rfind(hex);
    return root.find(active) != std::string::npos && stacking != std::string::npos && last != std::string::npos &&
           last > stacking && root.find_first_of(",", last) == std::string::npos;
}

#ifdef MUTTER_INPUT_PROGRAM
std::unique_ptr<Process> MutterSession::startInput(const std::vector<std::string>& commands, const std::string& log)
{
    std::vector<std::string> line{MUTTER_INPUT_PROGRAM};
    line.insert(line.end(), commands.begin(), commands.end());
    SpawnOptions options;
    options.log = log;
    return std::make_unique<Process>(client(line, false), options);
}

bool MutterSession::input(const std::vector<std::string>& commands)
{
    std::vector<std::string> line{MUTTER_INPUT_PROGRAM};
    line.insert(line.end(), commands.begin(), commands.end());
    SpawnOptions options;
    options.log = (folders_.folder / "input-once.log").string();
    return run(client(line, false), options) == 0;
}
#endif

} // namespace e2e
