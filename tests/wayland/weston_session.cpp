// SPDX-License-Identifier: GPL-3.0-or-later
#include "weston_session.h"

#include "ppm.h"

#include <cstdlib>
#include <fstream>

namespace e2e {
namespace {

bool onPath(const std::string& program)
{
    return run({"sh", "-c", "command -v " + program}) == 0;
}

// Weston picks Xwayland's display number itself and names it in its log.
std::string xDisplayFromLog(const std::filesystem::path& log)
{
    std::ifstream in(log);
    const std::string listening = "xserver listening on display :";
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(listening);
        if (at == std::string::npos) {
            continue;
        }
        const size_t digits = at + listening.size();
        const size_t end = line.find_first_not_of("0123456789", digits);
        if (end != digits) {
            return ":" + line.substr(digits, end == std::string::npos ? std::string::npos : end - digits);
        }
    }
    return {};
}

} // namespace

std::optional<std::string> WestonSession::unavailable()
{
    for (const char* program : {"weston", "weston-screenshooter", "Xwayland", "convert"}) {
        if (!onPath(program)) {
            return std::string(program) + " is not installed (scripts/install-deps --full)";
        }
    }
    return std::nullopt;
}

WestonSession::WestonSession(int width, int height)
{
    char pattern[] = "/tmp/hennix-weston-XXXXXX";
    folder_ = mkdtemp(pattern);
    runtime_ = folder_ / "runtime";
    std::filesystem::create_directory(runtime_);
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    std::filesystem::create_directory(folder_ / "shots");
    const auto log = folder_ / "weston.log";
    // --debug lets the screenshooter in.
    weston_ = std::make_unique<Process>(clean({"weston", "--backend=headless-backend.so", "--use-pixman", "--xwayland",
                                               "--socket=wayland-1", "--width=" + std::to_string(width),
                                               "--height=" + std::to_string(height), "--debug",
                                               "--log=" + log.string()}));
    const auto end = Clock::now() + 20s;
    while (Clock::now() < end && weston_->running()) {
        xDisplay_ = xDisplayFromLog(log);
        // The panel is up once the screen is more than its background.
        if (!xDisplay_.empty() &&
            capture().share({0, 0, width, panelHeight}, [](Rgb c) { return c.r < 80 && c.g < 80 && c.b < 80; }) > 0.8) {
            ready_ = true;
            return;
        }
        sleepFor(100ms);
    }
}

WestonSession::~WestonSession()
{
    weston_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> WestonSession::clean(std::vector<std::string> argv) const
{
    const char* path = std::getenv("PATH");
    std::vector<std::string> line{"env", "-i", std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
                                  "HOME=" + folder_.string(), "XDG_RUNTIME_DIR=" + runtime_.string(),
                                  "XDG_CONFIG_HOME=" + folder_.string() + "/none", "SDL_AUDIODRIVER=dummy"};
    line.insert(line.end(), argv.begin(), argv.end());
    return line;
}

std::vector<std::string> WestonSession::xClient(const std::vector<std::string>& argv) const
{
    std::vector<std::string> line{"DISPLAY=" + xDisplay_};
    line.insert(line.end(), argv.begin(), argv.end());
    return clean(line);
}

// The screenshooter writes a PNG named after the time into its working folder.
Shot WestonSession::capture()
{
    const auto shots = folder_ / "shots";
    const auto ppm = folder_ / "shot.ppm";
    std::error_code ignored;
    std::filesystem::remove(ppm, ignored);
    const int code = run(clean({"WAYLAND_DISPLAY=wayland-1", "sh", "-c",
                                "cd \"$1\" && rm -f ./*.png && weston-screenshooter && convert ./*.png \"ppm:$2\"",
                                "capture", shots.string(), ppm.string()}));
    return code == 0 ? readPpm(ppm) : Shot{};
}

} // namespace e2e
