// SPDX-License-Identifier: GPL-3.0-or-later
#include "mutter_remote.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "session_common.h"

namespace e2e {
namespace {

// Matches don't overlap, since each search starts after the previous one: "done\ndone\n" holds
// "done\n" twice. The part must not be empty, or the search would never advance.
size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

} // namespace

std::optional<std::string> MutterRemote::unavailable()
{
#ifndef MUTTER_INPUT_PROGRAM
    return std::string("the input tool was left out: GIO (libglib2.0-dev) was missing at configure time");
#else
    if (auto missing = missingProgram({"pipewire", "wireplumber", "gst-launch-1.0"})) {
        return missing;
    }
    if (run({"gst-inspect-1.0", "pipewiresrc"}) != 0) {
        return std::string("GStreamer's pipewiresrc is not installed (scripts/install-deps --full)");
    }
    return std::nullopt;
#endif
}

MutterRemote::MutterRemote(MutterSession& session, int width, int height)
    : session_(session), width_(width), height_(height), log_((session.folder() / "remote.log").string())
{
#ifdef MUTTER_INPUT_PROGRAM
    int ends[2];
    // Close-on-exec matters for the writing end: if the tool inherited it, closing ours would
    // never give it an end of input.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return;
    }
    commands_ = ends[1];
    SpawnOptions options;
    options.log = log_;
    options.passFd = ends[0];
    options.passFdAs = 0;
    input_ = std::make_unique<Process>(session.client({MUTTER_INPUT_PROGRAM, "--screen", "stdin"}, false), options);
    close(ends[0]);
    waitFor(20s, [&] {
        const std::string text = readFile(log_);
        // The word and its space are 7 characters, so "stream 42" gives 42. Without the line node_
        // stays 0, which ready() reports as no stream; the wait also stops early if the tool
        // exits.
        const size_t at = text.find("stream ");
        if (at != std::string::npos) {
            node_ = unsigned(std::strtoul(text.c_str() + at + 7, nullptr, 10));
        }
        return node_ != 0 || !input_->running();
    });
#endif
}

MutterRemote::~MutterRemote()
{
    if (commands_ >= 0) {
        close(commands_);  // mutter_input ends the session and leaves
    }
    if (input_) {
        input_->waitExit(5s);
    }
}

bool MutterRemote::send(const std::string& commands)
{
    if (commands_ < 0 || !input_ || !input_->running()) {
        return false;
    }
    const std::string line = commands + "\n";
    // A partial write counts as a failure, and answered_ is left alone because no complete line
    // went out.
    if (write(commands_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        return false;
    }
    // The log keeps growing, so the third line waits for the third "done". The count stays raised
    // after a timeout, so a late answer isn't mistaken for the next line's.
    ++answered_;
    // The wait also ends when the tool exits, so the answers are counted again to tell the two
    // apart.
    return waitFor(20s, [&] { return count(readFile(log_), "done\n") >= answered_ || !input_->running(); }) &&
           count(readFile(log_), "done\n") >= answered_;
}

Shot MutterRemote::capture()
{
    const auto file = session_.folder() / "screen.rgb";
    std::error_code ignored;
    // An old picture must not pass for a new one if the pipeline fails.
    std::filesystem::remove(file, ignored);
    const std::string caps = "video/x-raw,format=RGB,width=" + std::to_string(width_) + ",height=" + std::to_string(height_);
    if (!ready() || run(session_.client({"gst-launch-1.0", "-q", "pipewiresrc", "path=" + std::to_string(node_), "num-buffers=1", "!",
                                         "videoconvert", "!", caps, "!", "filesink", "location=" + file.string()},
                                        false)) != 0) {
        return {};
    }
    const std::string bytes = readFile(file);
    // At 1024x768 that is 2359296 bytes. GStreamer pads RGB rows to a multiple of 4 bytes, so a
    // width that isn't a multiple of 4 ends here with an empty shot.
    if (bytes.size() != size_t(width_) * size_t(height_) * 3) {
        return {};
    }
    Shot shot(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Three bytes per pixel, row after row: at width 1024, x 2 and y 1 start at byte (1024
            // + 2) * 3 = 3078.
            const size_t at = (size_t(y) * size_t(width_) + size_t(x)) * 3;
            shot.set(x, y, {static_cast<unsigned char>(bytes[at]), static_cast<unsigned char>(bytes[at + 1]),
                            static_cast<unsigned char>(bytes[at + 2])});
        }
    }
    return shot;
}

} // namespace e2e
