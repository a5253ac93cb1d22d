#include "platform/sdl/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <sys/stat.h>

namespace platform {
namespace {

constexpr int channel = 0;

// Set by the mixer's thread when the channel ends; the main thread frees the chunk.
std::atomic<bool> channelFinished{false};

extern "C" void onChannelFinished(int) {
    channelFinished.store(true, std::memory_order_release);
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

SoundPlayer::~SoundPlayer() {
    close();
}

bool SoundPlayer::open() {
    if (state_ != State::Closed) {
        return state_ == State::Open;
    }
    state_ = State::Unavailable;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(1);
    Mix_ChannelFinished(onChannelFinished);
    state_ = State::Open;
    return true;
}

void SoundPlayer::close() {
    if (state_ == State::Open) {
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(nullptr);
        if (fileChunk_) {
            Mix_FreeChunk(fileChunk_);
        }
        if (ding_) {
            Mix_FreeChunk(ding_);
        }
        for (auto& [data, sound] : memorySounds_) {
            if (sound.chunk) {
                Mix_FreeChunk(sound.chunk);
            }
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    fileChunk_ = nullptr;
    ding_ = nullptr;
    memorySounds_.clear();
    state_ = State::Closed;
}

void SoundPlayer::stop() {
    if (state_ != State::Open) {
        return;
    }
    Mix_HaltChannel(channel);
    channelFinished.store(false, std::memory_order_relaxed);
    if (fileChunk_) {
        Mix_FreeChunk(fileChunk_);
        fileChunk_ = nullptr;
    }
}

void SoundPlayer::collectFinished() {
    if (state_ != State::Open || !channelFinished.exchange(false, std::memory_order_acquire)) {
        return;
    }
    if (fileChunk_ && !Mix_Playing(channel)) {
        Mix_FreeChunk(fileChunk_);
        fileChunk_ = nullptr;
    }
}

void SoundPlayer::play(Mix_Chunk* chunk) {
    if (chunk) {
        Mix_PlayChannel(channel, chunk, 0);
    }
}

Mix_Chunk* SoundPlayer::defaultSound() {
    if (!ding_) {
        const std::vector<uint8_t> wave = makeDingWave();  // decoded into the chunk's own buffer
        ding_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1);
    }
    return ding_;
}

void SoundPlayer::playFile(const std::string& path) {
    stop();
    if (!open()) {
        return;
    }
    fileChunk_ = Mix_LoadWAV(path.c_str());
    if (fileChunk_) {
        play(fileChunk_);
    } else if (isRegularFile(path)) {
        play(defaultSound());
    }
}

void SoundPlayer::playMemory(const uint8_t* data, size_t size) {
    stop();
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX) || !open()) {
        return;
    }
    CachedSound& sound = memorySounds_[data];
    if (sound.size != size) {
        if (sound.chunk) {
            Mix_FreeChunk(sound.chunk);
        }
        sound.size = size;
        sound.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    }
    play(sound.chunk ? sound.chunk : defaultSound());
}

} // namespace platform
