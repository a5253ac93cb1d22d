// SPDX-License-Identifier: GPL-3.0-or-later
#include "sway_session.h"

#include "ppm.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace e2e {
namespace {

const passwd* testAccount()
{
    return getpwnam(SwaySession::testUser);
}

} // namespace

std::optional<std::string> SwaySession::unavailable()
{
    if (auto missing = missingProgram({"sway", "swaymsg", "grim", "Xwayland"})) {
        return missing;
    }
    if (geteuid() == 0 && !testAccount()) {
        return std::string("sway does not run as root and there is no user ") + testUser + " (scripts/make-test-user)";
    }
    return std::nullopt;
}

SwaySession::SwaySession(int width, int height, const std::string& extraConfig)
{
    folders_ = makeSessionFolders("sway");
    std::filesystem::permissions(folders_.folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                      std::filesystem::perms::others_exec);
    if (geteuid() == 0) {
        if (const passwd* user = testAccount()) {
            if (chown(folders_.runtime.c_str(), user->pw_uid, user->pw_gid) != 0) {
                return;
            }
        }
    }
    const auto config = folders_.folder / "config";
    {
        std::ofstream out(config);
        out << "output HEADLESS-1 resolution " << width << 'x' << height << "\n"
            << "bar {\n  position top\n  status_command while date +%T; do sleep 1; done\n}\n"
            << "xwayland enable\n"
            << "exec sh -c 'echo \"$DISPLAY\" > \"$XDG_RUNTIME_DIR/x-display\"'\n"
            << extraConfig;
    }
    std::filesystem::permissions(config, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::others_read);
    SpawnOptions options;
    options.log = (folders_.folder / "sway.log").string();
    sway_ = std::make_unique<Process>(asUser({"env", "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                                              "WLR_RENDERER=pixman", "sway", "-c", config.string()}),
                                      options);
    const auto end = Clock::now() + 20s;
    while (Clock::now() < end && sway_->running()) {
        xDisplay_ = readFile(folders_.runtime / "x-display");
        while (!xDisplay_.empty() && xDisplay_.back() == '\n') {
            xDisplay_.pop_back();
        }
        if (!xDisplay_.empty() && std::filesystem::exists(folders_.runtime / "wayland-1") && !capture().empty()) {
            ready_ = true;
            return;
        }
        sleepFor(100ms);
    }
}

SwaySession::~SwaySession()
{
    sway_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folders_.folder, ignored);
}

// A clean environment of the session; as the test user when we are root.
std::vector<std::string> SwaySession::asUser(std::vector<std::string> argv) const
{
    const std::string home = folders_.folder.string();
    std::vector<std::string> line;
    if (geteuid() == 0) {
        line = {"setpriv", std::string("--reuid=") + testUser, std::string("--regid=") + testUser, "--init-groups"};
    }
    for (const std::string& part :
         {std::string("env"), std::string("-i"), "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
          "HOME=" + home, "XDG_RUNTIME_DIR=" + folders_.runtime.string(), "XDG_CONFIG_HOME=" + home + "/none",
          "XDG_DATA_HOME=" + home + "/data", std::string("SDL_AUDIODRIVER=dummy")}) {
        line.push_back(part);
    }
    line.insert(line.end(), argv.begin(), argv.end());
    return line;
}

std::vector<std::string> SwaySession::client(const std::vector<std::string>& argv, bool xwayland) const
{
    std::vector<std::string> line{"env"};
    if (xwayland) {
        line.push_back("DISPLAY=" + xDisplay_);
    } else {
        line.push_back("WAYLAND_DISPLAY=wayland-1");
    }
    line.insert(line.end(), argv.begin(), argv.end());
    return asUser(line);
}

Shot SwaySession::capture()
{
    const auto file = folders_.runtime / "shot.ppm";
    std::vector<std::string> grim{"env", "WAYLAND_DISPLAY=wayland-1", "grim", "-t", "ppm", file.string()};
    if (run(asUser(grim)) != 0) {
        return {};
    }
    return readPpm(file);
}

std::string SwaySession::tree()
{
    const auto file = folders_.folder / "tree.json";
    SpawnOptions options;
    options.log = file.string();
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    // swaymsg finds the session through its socket in the runtime folder.
    run(asUser({"sh", "-c", "SWAYSOCK=$(ls \"$XDG_RUNTIME_DIR\"/sway-ipc.*.sock) exec swaymsg -r -t get_tree"}), options);
    return readFile(file);
}

int SwaySession::command(const std::string& text)
{
    return run(asUser({"sh", "-c", "SWAYSOCK=$(ls \"$XDG_RUNTIME_DIR\"/sway-ipc.*.sock) exec swaymsg \"$1\"", "swaymsg", text}));
}

namespace {

std::vector<std::string> wlInput(const std::vector<std::string>& commands)
{
    std::vector<std::string> line{"env", "WAYLAND_DISPLAY=wayland-1", WL_INPUT_PROGRAM};
    line.insert(line.end(), commands.begin(), commands.end());
    return line;
}

} // namespace

int SwaySession::input(const std::vector<std::string>& commands)
{
    SpawnOptions options;
    options.log = (folders_.folder / "input.log").string();
    return run(asUser(wlInput(commands)), options);
}

std::unique_ptr<Process> SwaySession::startInput(const std::vector<std::string>& commands)
{
    SpawnOptions options;
    options.log = (folders_.folder / "held-input.log").string();
    return std::make_unique<Process>(asUser(wlInput(commands)), options);
}

} // namespace e2e

namespace e2e {

int SwaySession::xdotool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> line{"xdotool"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return run(client(line, true));
}

} // namespace e2e
