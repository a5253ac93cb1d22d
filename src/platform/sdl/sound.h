// SPDX-License-Identifier: GPL-3.0-or-later
// One sound at a time on one SDL audio device. A worker thread reads and decodes the sounds and opens
// and closes the device, so that a request costs the game's thread no more than a lock and a signal,
// whatever the file's length.
#pragma once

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

    // Loads the audio driver ahead of the first sound; the device itself opens with a sound.
    void warmUp();
    void stop();
    // The file is checked at each play: decoded again when its size or modification time changed.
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
    bool openDevice();
    void closeDeviceWhenSilent();
    void closeDevice();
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
    enum class Audio { Down, Up, Unavailable };
    Audio audio_ = Audio::Down;
    uint32_t device_ = 0;
    Clock::time_point closeAt_;
    struct FileSound {
        std::string path;
        int64_t size = -1;
        int64_t modifiedNs = 0;
        Sound sound;
    };
    FileSound lastFile_;  // the last file decoded, kept while it stays the same file
    struct MemorySound {
        size_t size = 0;
        Sound sound;
    };
    std::unordered_map<const uint8_t*, MemorySound> memorySounds_;
    Sound ding_;

    // The audio thread's, changed by the worker under the device's lock.
    Sound playing_;
    size_t position_ = 0;
    uint64_t playingGeneration_ = 0;
};

// A short soft "ding" as a complete 16-bit mono wave file image.
std::vector<uint8_t> makeDingWave();

} // namespace platform
