// One sound at a time on one SDL_mixer channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace platform {

class SoundPlayer {
public:
    SoundPlayer() = default;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;
    ~SoundPlayer();

    // Opens the sound device ahead of the first sound, so that sound starts without delay.
    void warmUp() { open(); }
    void stop();
    // Reads the file at each play; a file that exists but does not decode plays the default sound.
    void playFile(const std::string& path);
    // Decodes a buffer once and keeps the result, so later plays of it touch neither disk nor decoder.
    void playMemory(const uint8_t* data, size_t size);

    // Frees a file's sound that has played to its end. Call now and then on the main thread.
    void collectFinished();
    void close();

private:
    bool open();
    void play(Mix_Chunk* chunk);
    Mix_Chunk* defaultSound();

    enum class State { Closed, Open, Unavailable };
    State state_ = State::Closed;
    Mix_Chunk* fileChunk_ = nullptr;  // the chunk of the last file played, ours to free
    Mix_Chunk* ding_ = nullptr;
    struct CachedSound {
        size_t size = 0;
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<const uint8_t*, CachedSound> memorySounds_;
};

// A short soft "ding" as a complete 16-bit mono wave file image.
std::vector<uint8_t> makeDingWave();

} // namespace platform
