// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sound.h"

#include "platform/sdl/sound_channel.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "base/translation.h"

namespace platform {
namespace {

// The device closes after this much silence, so that its thread does not wake the processor while
// nothing plays.
constexpr auto idleBeforeClosing = std::chrono::milliseconds(1500);
// An open device asks for samples every few tens of milliseconds; one that has not asked for this long
// plays nothing any more (its sound server went away).
constexpr auto stallLimit = std::chrono::milliseconds(500);
// How often the worker looks at an open device.
constexpr auto deviceCheckEvery = std::chrono::milliseconds(250);
// After the driver or the device failed, sounds are dropped this long before they are tried again.
constexpr auto retryAfterFailure = std::chrono::seconds(1);
// A device that has not begun a new sound this long after it was handed over has died without
// stalling long enough to be seen (a sound server killed and back at once); the sound goes again to
// a fresh device. A live device asks for samples every few tens of milliseconds.
constexpr auto beginLimit = std::chrono::milliseconds(250);
// How long the game waits, as it ends, for the worker to stop.
constexpr auto stopLimit = std::chrono::seconds(1);

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::chrono::microseconds lengthOf(size_t samples, size_t from = 0) {
    const auto frames = static_cast<int64_t>((samples - std::min(from, samples)) / soundChannels);
    return std::chrono::microseconds(frames * 1'000'000 / soundRate);
}

} // namespace

SoundPlayer::SoundPlayer() : channel_(std::make_shared<SoundChannel>()) {}

SoundPlayer::~SoundPlayer() {
    close();
}

void SoundPlayer::warmUp() {
    channel_->warmUp();
}

void SoundPlayer::stop() {
    channel_->stop();
}

void SoundPlayer::playFile(const std::string& path) {
    channel_->playFile(path);
}

void SoundPlayer::playMemory(const uint8_t* data, size_t size) {
    channel_->playMemory(data, size);
}

bool SoundPlayer::close() {
    return channel_->close();
}

// ---- Game thread ----

void SoundChannel::post(std::optional<Request> request) {
    {
        std::lock_guard lock(mutex_);
        if (stuck_) {
            return;
        }
        if (request) {
            request_ = std::move(request);
        } else {
            warmUpAsked_ = true;
        }
        if (!worker_.joinable()) {
            quit_ = false;
            finished_ = false;
            // The thread keeps the channel: one left behind by close() still has all it uses.
            worker_ = std::thread([self = shared_from_this()] {
                self->run();
                // SDL keeps its error text per thread; only SDL's own threads free it when they end.
                SDL_TLSCleanup();
                std::lock_guard lock(self->mutex_);
                self->finished_ = true;
                self->finishedSignal_.notify_all();
            });
        }
    }
    // Outside the lock, so that the worker never wakes only to wait for it.
    wake_.notify_one();
}

void SoundChannel::warmUp() {
    post(std::nullopt);
}

void SoundChannel::stop() {
    generation_.fetch_add(1, std::memory_order_acq_rel);
    std::lock_guard lock(mutex_);
    request_.reset();
}

void SoundChannel::playFile(const std::string& path) {
    post(Request {.path = path, .generation = generation_.fetch_add(1, std::memory_order_acq_rel) + 1});
}

void SoundChannel::playMemory(const uint8_t* data, size_t size) {
    if (!data || size == 0) {
        stop();
        return;
    }
    post(Request {.path = {}, .data = data, .size = size, .generation = generation_.fetch_add(1, std::memory_order_acq_rel) + 1});
}

bool SoundChannel::close() {
    generation_.fetch_add(1, std::memory_order_acq_rel);
    std::unique_lock lock(mutex_);
    if (!worker_.joinable()) {
        return !stuck_;
    }
    quit_ = true;
    request_.reset();
    warmUpAsked_ = false;
    wake_.notify_one();
    if (!finishedSignal_.wait_for(lock, stopLimit, [this] { return finished_; })) {
        stuck_ = true;
        worker_.detach();
        return false;
    }
    lock.unlock();
    worker_.join();
    return true;
}

// ---- Worker thread ----

void SoundChannel::run() {
    // Decoding is background work: the game's thread goes first when both want the processor.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto asked = [this] { return quit_ || warmUpAsked_ || request_.has_value(); };
        if (device_ == 0) {
            wake_.wait(lock, asked);
        } else if (!wake_.wait_until(lock, std::min(closeAt_, lookAt_), asked)) {
            lock.unlock();
            lookAtDevice();
            lock.lock();
            continue;
        }
        if (quit_) {
            break;
        }
        std::optional<Request> request = std::exchange(request_, std::nullopt);
        warmUpAsked_ = false;
        lock.unlock();
        if (request) {
            serve(*request);
        } else if (audioUp() && openDevice()) {
            closeAt_ = Clock::now() + idleBeforeClosing;
        }
        lock.lock();
    }
    lock.unlock();
    closeDevice();
    audioDown();
    quietAlsa_.reset();
    lastFile_ = {};
    memorySounds_.clear();
    ding_.reset();
}

void SoundChannel::serve(const Request& request) {
    if (device_ != 0 && deviceDied()) {
        closeDevice();
        audioDown();
    }
    if (!audioUp()) {
        return;
    }
    Sound sound = request.path.empty() ? memorySound(request.data, request.size) : fileSound(request.path);
    if (!sound || generation_.load(std::memory_order_acquire) != request.generation || !openDevice()) {
        return;
    }
    hand(sound, request.generation, false);
}

void SoundChannel::hand(const Sound& sound, uint64_t generation, bool again) {
    Sound replaced;
    SDL_LockAudioDevice(device_);
    replaced = std::exchange(playing_, sound);
    position_ = 0;
    playingGeneration_ = generation;
    SDL_UnlockAudioDevice(device_);
    handed_ = {sound, generation, Clock::now(), again};
    closeAt_ = handed_.at + lengthOf(sound->size()) + idleBeforeClosing;
    lookAt_ = std::min(lookAt_, handed_.at + beginLimit);
}

// Every little while the device is open: a dead one goes, with the driver (whose connection to the
// sound server may be dead too), and a sound it never began goes once more to a fresh one.
void SoundChannel::lookAtDevice() {
    lookAt_ = Clock::now() + deviceCheckEvery;
    if (!deviceDied()) {
        if (Clock::now() >= closeAt_) {
            closeDeviceWhenSilent();
        }
        return;
    }
    const Handed unheard = std::exchange(handed_, {});
    closeDevice();
    audioDown();
    if (unheard.sound && !unheard.again && unheard.generation == generation_.load(std::memory_order_acquire)
        && audioUp(true) && openDevice(true)) {
        hand(unheard.sound, unheard.generation, true);
    }
}

// Whether the last sound handed over still waits for the device to begin it; forgotten once begun.
bool SoundChannel::handedSoundWaits() {
    if (!handed_.sound) {
        return false;
    }
    SDL_LockAudioDevice(device_);
    const bool begun = playing_ != handed_.sound || position_ > 0;
    SDL_UnlockAudioDevice(device_);
    if (begun) {
        handed_ = {};
    }
    return !begun;
}

bool SoundChannel::deviceDied() {
    return (handedSoundWaits() && Clock::now() - handed_.at >= beginLimit) || !deviceWorks();
}

bool SoundChannel::audioUp(bool again) {
    if (audioUp_) {
        return true;
    }
    if (Clock::now() < retryAt_) {
        return false;
    }
    if (!quietAlsa_) {
        quietAlsa_.emplace();
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failed(again);
        return false;
    }
    audioUp_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    alsa_ = driver && std::strcmp(driver, "alsa") == 0;
    return true;
}

void SoundChannel::audioDown() {
    if (audioUp_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioUp_ = false;
    }
}

// A failure for a sound asked for is said once and waited out. One for a sound handed over again
// counts for nothing: its server may be between the two halves of a restart, and the next sound
// asked for must not wait for it.
void SoundChannel::failed(bool again) {
    if (!again) {
        sayNoSound();
        retryAt_ = Clock::now() + retryAfterFailure;
    }
}

void SoundChannel::sayNoSound() {
    if (!noSoundSaid_) {
        noSoundSaid_ = true;
        // TRANSLATORS: printed after "hennix: " when no sound device opens; %s is SDL's own message.
        std::fprintf(stderr, "hennix: %s\n", formatText(_("no sound (%s)"), { SDL_GetError() }).c_str());
    }
}

bool SoundChannel::openDevice(bool again) {
    if (device_ != 0) {
        return true;
    }
    SDL_AudioSpec wanted {};
    wanted.freq = soundRate;
    wanted.format = soundFormat;
    wanted.channels = soundChannels;
    wanted.samples = 1024;
    wanted.callback = fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained {};
    lastFillNs_.store(nowNs(), std::memory_order_relaxed);
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        // No device behind the driver (ALSA's fallback on a machine without sound card or server):
        // the driver goes too, with its hot-plug thread.
        audioDown();
        failed(again);
        return false;
    }
    lastFillNs_.store(nowNs(), std::memory_order_relaxed);
    lookAt_ = Clock::now() + deviceCheckEvery;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SoundChannel::deviceWorks() {
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
        return false;
    }
    return nowNs() - lastFillNs_.load(std::memory_order_relaxed) < std::chrono::nanoseconds(stallLimit).count();
}

void SoundChannel::closeDeviceWhenSilent() {
    size_t left = 0;
    SDL_LockAudioDevice(device_);
    if (playing_ && playingGeneration_ == generation_.load(std::memory_order_acquire)) {
        left = playing_->size() - std::min(position_, playing_->size());
    }
    SDL_UnlockAudioDevice(device_);
    if (left > 0) {
        closeAt_ = Clock::now() + lengthOf(left) + idleBeforeClosing;
        return;
    }
    closeDevice();
    if (alsa_) {
        audioDown();
    }
}

void SoundChannel::closeDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    handed_ = {};
    playing_.reset();
    position_ = 0;
}

SoundChannel::Sound SoundChannel::fileSound(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    struct stat info {};
    if (!file) {
        // There but unreadable: as a file that does not decode.
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? defaultSound() : nullptr;
    }
    if (::fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    const auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    const FileIdentity identity { static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), info.st_size, ns(info.st_mtim),
        ns(info.st_ctim) };
    if (lastFile_.sound && lastFile_.path == path && lastFile_.identity == identity) {
        std::fclose(file);
        return lastFile_.sound;
    }
    lastFile_ = {};
    std::optional<Samples> samples = decodeWave(SDL_RWFromFP(file, SDL_TRUE));
    if (!samples) {
        return defaultSound();
    }
    lastFile_ = { path, identity, std::make_shared<const Samples>(std::move(*samples)) };
    return lastFile_.sound;
}

SoundChannel::Sound SoundChannel::memorySound(const uint8_t* data, size_t size) {
    MemorySound& cached = memorySounds_[data];
    if (cached.size != size || !cached.sound) {
        std::optional<Samples> samples = decodeWave(data, size);
        cached = {size, samples ? std::make_shared<const Samples>(std::move(*samples)) : defaultSound()};
    }
    return cached.sound;
}

SoundChannel::Sound SoundChannel::defaultSound() {
    if (!ding_) {
        const std::vector<uint8_t> wave = makeDingWave();
        std::optional<Samples> samples = decodeWave(wave.data(), wave.size());
        ding_ = samples ? std::make_shared<const Samples>(std::move(*samples)) : nullptr;
    }
    return ding_;
}

// ---- Audio thread ----

void SoundChannel::fill(void* userdata, uint8_t* stream, int length) {
    auto& player = *static_cast<SoundChannel*>(userdata);
    player.lastFillNs_.store(nowNs(), std::memory_order_relaxed);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t wanted = static_cast<size_t>(length) / sizeof(int16_t);
    size_t given = 0;
    if (player.playing_ && player.playingGeneration_ == player.generation_.load(std::memory_order_acquire)) {
        const Samples& samples = *player.playing_;
        given = std::min(wanted, samples.size() - std::min(player.position_, samples.size()));
        std::memcpy(out, samples.data() + player.position_, given * sizeof(int16_t));
        player.position_ += given;
    }
    std::memset(out + given, 0, (wanted - given) * sizeof(int16_t));
}

} // namespace platform
