// SPDX-License-Identifier: GPL-3.0-or-later
// One sound at a time on one SDL audio device. A worker thread reads and decodes the sounds and opens
// and closes the device, so that a request costs the game's thread no more than a lock and a signal,
// whatever the file's length. A device that stops asking for samples (its sound server went away) or
// that SDL reports removed is closed, and the next sound opens a fresh one.
#pragma once

#include "platform/sdl/alsa_messages.h"
#include "platform/sdl/sound_decode.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {

class SoundPlayer {
public:
    SoundPlayer() = default;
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
    // Stops the worker and closes the device; a later request starts them again.
    void close();

private:
    using Sound = std::shared_ptr<const Samples>;
    using Clock = std::chrono::steady_clock;
    struct Request {
        std::string path;  // empty: play `data`
        const uint8_t* data = nullptr;
        size_t size = 0;
        uint64_t generation = 0;
    };

    // Game thread: hands a request, or with none the warm-up, to the worker, starting it if need be.
    void post(std::optional<Request> request);

    // Worker thread.
    void run();
    void serve(const Request& request);
    bool audioUp();
    void audioDown();
    bool openDevice();
    bool deviceWorks();
    void closeDeviceWhenSilent();
    void closeDevice();
    void sayNoSound();
    Sound fileSound(const std::string& path);
    Sound memorySound(const uint8_t* data, size_t size);
    Sound defaultSound();

    // Audio thread.
    static void fill(void* player, uint8_t* stream, int length);

    // Shared by the game thread and the worker.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> request_;  // the latest request not yet taken; a newer one replaces it
    bool warmUpAsked_ = false;
    bool quit_ = false;
    std::thread worker_;
    // Moved on by every stop and play: the device plays only a sound of the current generation, so a
    // stop is heard at once without waiting for the worker.
    std::atomic<uint64_t> generation_ {0};

    // The worker's own.
    std::optional<QuietAlsa> quietAlsa_;
    bool audioUp_ = false;
    bool alsa_ = false;  // SDL's ALSA driver, whose hot-plug thread wakes the processor while it is loaded
    Clock::time_point retryAt_;  // after a failure, the driver is not tried again before this
    bool noSoundSaid_ = false;
    uint32_t device_ = 0;
    Clock::time_point closeAt_;
    // What tells one state of a file from another: where it lies on disk, its size, and the times
    // of its last change of content (which a copy can keep) and of anything (which it cannot).
    struct FileIdentity {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = -1;
        int64_t modifiedNs = 0;
        int64_t changedNs = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    struct FileSound {
        std::string path;
        FileIdentity identity;
        Sound sound;
    };
    FileSound lastFile_;  // the last file decoded, kept while it stays the same file
    struct MemorySound {
        size_t size = 0;
        Sound sound;
    };
    std::unordered_map<const uint8_t*, MemorySound> memorySounds_;
    Sound ding_;

    // Written by the audio thread at each call, read by the worker.
    std::atomic<int64_t> lastFillNs_ {0};

    // The audio thread's, changed by the worker under the device's lock.
    Sound playing_;
    size_t position_ = 0;
    uint64_t playingGeneration_ = 0;
};

// A short soft "ding" as a complete 16-bit mono wave file image.
std::vector<uint8_t> makeDingWave();

} // namespace platform
