// Wave sound files: checking a RIFF/WAVE image before it is handed to the sound service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace media {

enum class WaveCodec { Pcm, Float, MsAdpcm, ImaAdpcm, ALaw, MuLaw };

struct WaveInfo {
    WaveCodec codec = WaveCodec::Pcm;
    int channels = 0;
    uint32_t sampleRate = 0;
    int bitsPerSample = 0; // container bits for PCM (8, 16, 24, 32); 4 for ADPCM
    int validBits = 0; // from WAVE_FORMAT_EXTENSIBLE, else bitsPerSample
    uint32_t blockAlign = 0;
    uint32_t samplesPerBlock = 0; // ADPCM only
    size_t dataOffset = 0; // where the sound data begin in the file
    size_t dataBytes = 0; // as many as are really there, however many the chunk claims
    bool dataTruncated = false; // the data chunk claims more bytes than the file holds
    uint64_t framesInBlocks = 0; // what decoding all the data gives
    std::optional<uint32_t> factFrames; // the fact chunk, as written
    uint64_t frames = 0; // the sound's length: framesInBlocks, or fact when it only trims the last block
};

// Validates a whole wave file: RIFF/WAVE with fmt and data chunks, PCM 8/16/24/32 bit, IEEE float 32/64 bit,
// Microsoft ADPCM, IMA ADPCM, A-law and mu-law (also as WAVE_FORMAT_EXTENSIBLE), 1 to 8 channels.
// Lengths are bounded by the bytes that are there; the RIFF size is not trusted. Throws DecodeError.
WaveInfo parseWave(std::span<const uint8_t> file);

} // namespace media
