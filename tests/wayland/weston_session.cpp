// SPDX-License-Identifier: GPL-3.0-or-later
#include "weston_session.h"

#include "ppm.h"

#include <cstdlib>
#include <fstream>

namespace e2e {
namespace {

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
    if (auto missing = missingProgram({"weston", "weston-screenshooter", "Xwayland", "convert"})) {
        return missing;
    }
    return std::nullopt;
}

WestonSession::WestonSession(int width, int height)
{
    folders_ = makeSessionFolders("weston");
    std::filesystem::create_directory(folders_.folder / "shots");
    const auto log = folders_.folder / "weston.log";
    // --debug lets the screenshooter in.
    weston_ = std::make_unique<Process>(cleanCommand(folders_, {"weston", "--backend=headless-backend.so", "--use-pixman", "--xwayland",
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
    std::filesystem::remove_all(folders_.folder, ignored);
}

std::vector<std::string> WestonSession::xClient(const std::vector<std::string>& argv) const
{
    std::vector<std::string> line{"DISPLAY=" + xDisplay_};
    line.insert(line.end(), argv.begin(), argv.end());
    return cleanCommand(folders_, line);
}

// The screenshooter writes a PNG named after the time into its working folder.
Shot WestonSession::capture()
{
    const auto shots = folders_.folder / "shots";
    const auto ppm = folders_.folder / "shot.ppm";
    std::error_code ignored;
    std::filesystem::remove(ppm, ignored);
    const int code = run(cleanCommand(folders_, {"WAYLAND_DISPLAY=wayland-1", "sh", "-c",
                                "cd \"$1\" && rm -f ./*.png && weston-screenshooter && convert ./*.png \"ppm:$2\"",
                                "capture", shots.string(), ppm.string()}));
    return code == 0 ? readPpm(ppm) : Shot{};
}

} // namespace e2e
