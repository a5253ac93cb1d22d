// SPDX-License-Identifier: GPL-3.0-or-later
// One sound at a time on one SDL audio device. A worker thread reads and decodes the sounds and opens
// and closes the device, so that a request costs the game's thread no more than a lock and a signal,
// whatever the file's length. A device that stops asking for samples (its sound server went away),
// that SDL reports removed, or that does not begin a new sound is closed, and a fresh one opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SoundChannel;

class SoundPlayer {
public:
    SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;
    ~SoundPlayer();

    // Loads the audio driver and opens the device ahead of the first sound; where that fails, says
    // once on standard error that there is no sound, and lets the driver go until the next sound.
    void warmUp();
    void stop();
    // The file is checked at each play: decoded again unless it is the same file on disk (device and
    // inode) with the same size, modification time and change time. A file replaced by one of the
    // same size and modification time (cp -p) is therefore read again.
    // A file that exists but does not decode (a file that is no wave file included) plays the
    // default sound; a missing one plays nothing.
    void playFile(const std::string& path);
    // Decodes a buffer once and keeps the result; `data` must stay valid while it may play.
    void playMemory(const uint8_t* data, size_t size);
    // Stops the worker and closes the device; a later request starts them again. False when the
    // worker did not stop within a second: it waits inside SDL on a sound server that has not linked
    // the device (PipeWire without its session manager waits for good). The game must end all the
    // same, so it is left behind with what it uses, SDL's sound is not to be shut down under it, and
    // this player plays nothing more.
    bool close();

private:
    std::shared_ptr<SoundChannel> channel_;
};

// A short soft "ding" as a complete 16-bit mono wave file image.
std::vector<uint8_t> makeDingWave();

} // namespace platform
