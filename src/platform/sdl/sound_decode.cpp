// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sound_decode.h"

#include <climits>
#include <cstring>
#include <memory>

namespace platform {

std::optional<Samples> decodeWave(SDL_RWops* source) {
    if (!source) {
        return std::nullopt;
    }
    SDL_AudioSpec spec {};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length)) {
        return std::nullopt;
    }
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wave(buffer, SDL_FreeWAV);
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    length -= frameBytes > 0 ? length % frameBytes : 0;
    if (length == 0 || length > INT_MAX) {
        return std::nullopt;
    }
    // SDL's converter takes the whole sound at once, so the resampler keeps its last frames (its
    // stream drops them at the end).
    SDL_AudioCVT cvt {};
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, soundFormat, soundChannels, soundRate) < 0
        || static_cast<uint64_t>(length) * static_cast<uint64_t>(cvt.len_mult) > INT_MAX) {
        return std::nullopt;
    }
    Samples samples;
    if (cvt.needed) {
        std::vector<uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
        std::memcpy(work.data(), wave.get(), length);
        wave.reset();
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            return std::nullopt;
        }
        samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
        if (!samples.empty()) {
            std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
        }
    } else {
        samples.resize(length / sizeof(int16_t));
        if (!samples.empty()) {
            std::memcpy(samples.data(), wave.get(), samples.size() * sizeof(int16_t));
        }
    }
    if (samples.empty()) {
        samples.assign(soundChannels, 0);  // a few frames at a high rate: less than one of ours
    }
    return samples;
}

std::optional<Samples> decodeWave(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > INT_MAX) {
        return std::nullopt;
    }
    return decodeWave(SDL_RWFromConstMem(data, static_cast<int>(size)));
}

} // namespace platform
