// SPDX-License-Identifier: GPL-3.0-or-later
// What lies behind SoundPlayer: the requests, the worker thread that serves them, the device and
// what its audio thread reads. Shared by the player and the worker's thread, so that a worker stuck
// in a sound server that never answers can be left behind and keeps all it uses.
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

class SoundChannel : public std::enable_shared_from_this<SoundChannel> {
public:
    // As SoundPlayer's.
    void warmUp();
    void stop();
    void playFile(const std::string& path);
    void playMemory(const uint8_t* data, size_t size);
    bool close();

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
    void lookAtDevice();
    void hand(const Sound& sound, uint64_t generation, bool again);
    bool handedSoundWaits();
    bool deviceDied();
    // `again`: for a sound handed over again (failed()).
    bool audioUp(bool again = false);
    void audioDown();
    bool openDevice(bool again = false);
    bool deviceWorks();
    void closeDeviceWhenSilent();
    void closeDevice();
    void failed(bool again);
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
    bool finished_ = false;  // the worker has left its loop
    bool stuck_ = false;     // the worker did not stop when told and was left behind: no more sound
    std::condition_variable finishedSignal_;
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
    Clock::time_point lookAt_;  // the next look at the open device, whatever requests come between
    // The last sound given to the device, until the device has begun it.
    struct Handed {
        Sound sound;
        uint64_t generation = 0;
        Clock::time_point at;
        bool again = false;  // handed over a second time, to a fresh device
    };
    Handed handed_;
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

} // namespace platform
