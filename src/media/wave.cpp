#include "media/wave.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "media/byte_reader.h"

namespace media {
namespace {

constexpr uint16_t kPcm = 1, kMsAdpcm = 2, kFloat = 3, kALaw = 6, kMuLaw = 7, kImaAdpcm = 0x11, kExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;

// The tail shared by the sub-format GUIDs of WAVE_FORMAT_EXTENSIBLE: xxxxxxxx-0000-0010-8000-00aa00389b71.
constexpr uint8_t kGuidTail[12] = { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };

void parseFormat(std::span<const uint8_t> chunk, WaveInfo& info)
{
    ByteReader r(chunk, "the wave format chunk is too short");
    if (chunk.size() < 16)
        throw DecodeError("the wave format chunk is too short");
    uint16_t tag = r.u16();
    info.channels = r.u16();
    info.sampleRate = r.u32();
    r.u32(); // bytes per second: often wrong, never needed
    info.blockAlign = r.u16();
    info.bitsPerSample = r.u16();
    info.validBits = info.bitsPerSample;
    uint16_t extra = 0;
    if (r.has(2))
        extra = r.u16();
    if (tag == kExtensible || tag == kMsAdpcm || tag == kImaAdpcm) {
        if (!r.has(extra))
            throw DecodeError("the wave format extension runs past its chunk");
    } else {
        extra = uint16_t(std::min<size_t>(extra, r.remaining())); // cbSize of plain formats is often garbage
    }
    ByteReader ext(r.bytes(extra), "the wave format extension is too short");

    if (tag == kExtensible) {
        if (extra < 22)
            throw DecodeError("the wave format extension is too short");
        info.validBits = ext.u16();
        ext.u32(); // speaker mask
        tag = ext.u16();
        auto tail = ext.bytes(14);
        if (tail[0] != 0 || tail[1] != 0 || std::memcmp(tail.data() + 2, kGuidTail, 12) != 0 || (tag != kPcm && tag != kFloat))
            throw DecodeError("the wave sub-format is not supported");
        if (info.validBits == 0 || info.validBits > info.bitsPerSample)
            info.validBits = info.bitsPerSample;
    }

    if (info.channels < 1 || info.channels > kMaxChannels)
        throw DecodeError("the wave file has " + std::to_string(info.channels) + " channels");
    if (info.sampleRate < 1000 || info.sampleRate > 768000)
        throw DecodeError("the wave sample rate " + std::to_string(info.sampleRate) + " is invalid");
    if (info.blockAlign == 0)
        throw DecodeError("the wave block size is 0");

    const uint32_t ch = uint32_t(info.channels);
    switch (tag) {
    case kPcm:
        info.codec = WaveCodec::Pcm;
        if (info.bitsPerSample != 8 && info.bitsPerSample != 16 && info.bitsPerSample != 24 && info.bitsPerSample != 32)
            throw DecodeError("PCM with " + std::to_string(info.bitsPerSample) + " bits per sample is not supported");
        break;
    case kFloat:
        info.codec = WaveCodec::Float;
        if (info.bitsPerSample != 32 && info.bitsPerSample != 64)
            throw DecodeError("float samples of " + std::to_string(info.bitsPerSample) + " bits are not supported");
        break;
    case kALaw:
    case kMuLaw:
        info.codec = tag == kALaw ? WaveCodec::ALaw : WaveCodec::MuLaw;
        if (info.bitsPerSample != 8)
            throw DecodeError("A-law and mu-law samples must have 8 bits");
        break;
    case kMsAdpcm: {
        info.codec = WaveCodec::MsAdpcm;
        if (info.bitsPerSample != 4 || ch > 2)
            throw DecodeError("the Microsoft ADPCM format is damaged");
        info.samplesPerBlock = ext.u16();
        uint16_t coefficients = ext.u16();
        if (coefficients < 7 || coefficients > 256)
            throw DecodeError("the Microsoft ADPCM coefficient table is damaged");
        ext.skip(size_t(coefficients) * 4);
        if (info.blockAlign < 7 * ch)
            throw DecodeError("the Microsoft ADPCM block size is too small");
        uint32_t capacity = (info.blockAlign - 7 * ch) * 2 / ch + 2;
        if (info.samplesPerBlock == 0 || info.samplesPerBlock > capacity)
            info.samplesPerBlock = capacity;
        break;
    }
    case kImaAdpcm: {
        info.codec = WaveCodec::ImaAdpcm;
        if (info.bitsPerSample != 4 || ch > 2)
            throw DecodeError("the IMA ADPCM format is damaged");
        info.samplesPerBlock = ext.u16();
        if (info.blockAlign <= 4 * ch || info.blockAlign % (4 * ch) != 0)
            throw DecodeError("the IMA ADPCM block size is invalid");
        uint32_t capacity = (info.blockAlign - 4 * ch) * 2 / ch + 1;
        if (info.samplesPerBlock == 0 || info.samplesPerBlock > capacity)
            info.samplesPerBlock = capacity;
        break;
    }
    default:
        throw DecodeError("the wave format " + std::to_string(tag) + " is not supported");
    }
    if (info.codec != WaveCodec::MsAdpcm && info.codec != WaveCodec::ImaAdpcm && info.blockAlign < ch * uint32_t(info.bitsPerSample / 8))
        throw DecodeError("the wave block size is too small for its samples");
}

uint64_t adpcmFramesIn(const WaveInfo& info, uint64_t bytes)
{
    const uint32_t ch = uint32_t(info.channels);
    if (info.codec == WaveCodec::MsAdpcm) {
        if (bytes < 7 * ch)
            return 0;
        return std::min<uint64_t>((bytes - 7 * ch) * 2 / ch + 2, info.samplesPerBlock);
    }
    if (bytes < 4 * ch)
        return 0;
    // Data come in groups of 4 bytes per channel, 8 samples each.
    return std::min<uint64_t>((bytes - 4 * ch) / (4 * ch) * 8 + 1, info.samplesPerBlock);
}

} // namespace

WaveInfo parseWave(std::span<const uint8_t> file)
{
    ByteReader r(file, "the wave file is cut short");
    if (file.empty())
        throw DecodeError("the file is empty");
    if (!r.tag("RIFF"))
        throw DecodeError("it is not a wave file (the \"RIFF\" signature is missing)");
    r.u32(); // the RIFF size: often wrong; the chunks are walked to the end of the file
    if (!r.tag("WAVE"))
        throw DecodeError("it is not a wave file (the RIFF form is not \"WAVE\")");

    WaveInfo info;
    bool haveFormat = false, haveData = false;
    while (r.has(8)) {
        std::string id = r.fourCC();
        uint32_t declared = r.u32();
        bool truncated = declared > r.remaining();
        size_t length = truncated ? r.remaining() : declared;
        size_t start = r.position();
        if (id == "fmt ") {
            if (truncated)
                throw DecodeError("the wave format chunk is cut short");
            if (!haveFormat)
                parseFormat(file.subspan(start, length), info);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveData) {
                info.dataOffset = start;
                info.dataBytes = length;
                info.dataTruncated = truncated;
            }
            haveData = true;
        } else if (id == "fact" && length >= 4) {
            ByteReader fact(file.subspan(start, length));
            info.factFrames = fact.u32();
        }
        if (truncated)
            break;
        r.seek(start + length);
        if ((length & 1) && r.has(1))
            r.skip(1); // RIFF pad byte
    }
    if (!haveFormat)
        throw DecodeError("the wave file has no format chunk");
    if (!haveData)
        throw DecodeError("the wave file has no data chunk");

    if (info.codec == WaveCodec::MsAdpcm || info.codec == WaveCodec::ImaAdpcm) {
        uint64_t blocks = info.dataBytes / info.blockAlign, rest = info.dataBytes % info.blockAlign;
        info.framesInBlocks = blocks * info.samplesPerBlock + adpcmFramesIn(info, rest);
        info.frames = info.framesInBlocks;
        // A smaller fact only trims the padding of the last block; anything else is not believed.
        if (info.factFrames && *info.factFrames <= info.framesInBlocks && *info.factFrames + info.samplesPerBlock > info.framesInBlocks)
            info.frames = *info.factFrames;
    } else {
        info.framesInBlocks = info.dataBytes / info.blockAlign;
        info.frames = info.framesInBlocks;
    }
    return info;
}

} // namespace media
