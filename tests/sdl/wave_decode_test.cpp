// SPDX-License-Identifier: GPL-3.0-or-later
// The backend's wave decoding (SDL's loader and converter, as the game plays sounds) against the
// wave files of the media corpus, damaged ones made here, and the fuzz targets' kept findings.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "platform/sdl/sound_decode.h"
#include "test_support.h"

namespace {

using namespace media_test;

// The sounds go through SDL's loader and converter, as the game plays them.
std::optional<platform::Samples> decodeCorpusFile(const std::string& path)
{
    return platform::decodeWave(SDL_RWFromFile((corpusDir() + "/" + path).c_str(), "rb"));
}

// Frames at the device's rate that `frames` at `rate` become, and the resampler's slack either way.
double deviceFrames(double frames, const std::string& rate)
{
    return frames * platform::soundRate / std::stod(rate);
}
constexpr double resamplerSlack = 64;

TEST(CorpusWave, ValidFilesLoadWithTheirLength)
{
    for (const auto& row : rowsUnder("wav/valid/")) {
        SCOPED_TRACE(row.path);
        auto samples = decodeCorpusFile(row.path);
        ASSERT_TRUE(samples) << SDL_GetError();
        auto p = properties(row.properties);
        const double frames = double(samples->size()) / platform::soundChannels;
        if (p.count("frames")) {
            EXPECT_NEAR(frames, deviceFrames(std::stod(p["frames"]), p["rate"]), resamplerSlack + 1);
        } else {
            // ADPCM: the whole blocks, or the fact chunk's length where it only trims the last block.
            const double inBlocks = deviceFrames(std::stod(p["frames_in_blocks"]), p["rate"]);
            const double fact = deviceFrames(std::stod(p["fact"]), p["rate"]);
            // SDL's resampler ends up to 0.05 % short at a rate that is no simple fraction of the device's.
            EXPECT_GE(frames, std::min(fact, inBlocks) * 0.9995 - resamplerSlack);
            EXPECT_LE(frames, inBlocks + resamplerSlack);
        }
        int loudest = 0;
        for (int16_t sample : *samples)
            loudest = std::max(loudest, std::abs(int(sample)));
        const bool silentFile = row.path.ends_with("16bit-9khz-1c-1region-reaper.wav") // all zeros in the file
            || row.path.ends_with("-192kHz-mono.wav"); // 4 frames: less than one at the device's rate
        EXPECT_EQ(loudest > 0, !silentFile);
    }
}

TEST(CorpusWave, InvalidFilesAreRefused)
{
    for (const auto& row : rowsUnder("wav/invalid/")) {
        SCOPED_TRACE(row.path);
        EXPECT_FALSE(decodeCorpusFile(row.path)) << "accepted";
    }
}

// What SDL makes of the files the corpus leaves open; a refused one plays the default sound. A change
// here is a change of what children hear, so each outcome is written down.
TEST(CorpusWave, QuestionableFilesLoadOrAreRefusedAsRecorded)
{
    const std::set<std::string> refused = {
        "wavefile-js-64bit-48kHz-noBext-mono-overflow.wav", // 64-bit float
        "wavefile-rb-mono_float_64_44100.wav",
        "wavefile-rb-extensible_stereo_float_64_44100.wav",
        "wavefile-js-RIFX-16bit-mono.wav", // big-endian container
        "wavefile-js-RF64-16bit-8kHz-stereo-reaper.wav", // RF64 container
        "wavefile-rb-extensible_20_pcm_16_44100_speaker_mapping_overflow.wav", // 20 channels
        "wavefile-rb-no_samples.wav", // nothing to hear
        "wavefile-rb-format_chunk_with_extra_byte_and_missing_padding_byte.wav",
        "wavefile-rb-format_chunk_after_data_chunk.wav",
        "wavefile-rb-unsupported_bits_per_sample.wav", // 20-bit
        "hound-pcmwaveformat-24bit-4byte-48kHz-stereo.wav", // 24 bits in 4 bytes under the plain PCM tag
    };
    for (const auto& row : rowsUnder("wav/questionable/")) {
        const std::string name = row.path.substr(row.path.rfind('/') + 1);
        SCOPED_TRACE(name);
        auto samples = decodeCorpusFile(row.path);
        EXPECT_EQ(!samples, refused.count(name) == 1);
        if (samples) {
            EXPECT_LE(samples->size() * sizeof(int16_t), std::filesystem::file_size(corpusDir() + "/" + row.path) * 64) << "more sound than the file holds";
        }
    }
}

// A damaged file is refused, or gives no more sound than its bytes can hold.
void checkWave(const Bytes& bytes)
{
    auto samples = platform::decodeWave(bytes.data(), bytes.size());
    if (samples) {
        EXPECT_LE(samples->size() * sizeof(int16_t), bytes.size() * 64);
    }
}

TEST(DamagedWave, HeadersLyingAboutLengthStayWithinTheFile)
{
    std::vector<Case> cases;
    for (const char* name : { "wav/valid/hound-pop.wav", "wav/valid/monogame-tone_mono_44khz_msadpcm.wav",
             "wav/valid/wavefile-rb-extensible_stereo_float_32_44100.wav" })
        for (auto& c : truncations(name, corpusFile(name), 53))
            cases.push_back(c);
    Bytes pcm = corpusFile("wav/valid/wavefile-rb-mono_pcm_16_44100.wav");
    auto with = [&](const std::string& name, const std::function<void(Bytes&)>& change) {
        Bytes b = pcm;
        change(b);
        cases.push_back({ name, b });
    };
    with("RIFF size huge", [](Bytes& b) { put32(b, 4, 0xFFFFFFFF); });
    with("fmt size huge", [](Bytes& b) { put32(b, 16, 0xFFFFFFF0); });
    with("data size huge", [](Bytes& b) { put32(b, 40, 0xFFFFFFF0); });
    with("channels 0", [](Bytes& b) { put16(b, 22, 0); });
    with("channels 65535", [](Bytes& b) { put16(b, 22, 65535); });
    with("block align 0", [](Bytes& b) { put16(b, 32, 0); });
    with("bits 0", [](Bytes& b) { put16(b, 34, 0); });
    with("wrong magic", [](Bytes& b) { b[0] = 'X'; });
    with("codec 0x55", [](Bytes& b) { put16(b, 20, 0x55); });
    Bytes adpcm = corpusFile("wav/valid/monogame-tone_mono_44khz_msadpcm.wav");
    for (size_t at = 36; at < 60; ++at) {
        Bytes b = adpcm;
        b[at] = 0xFF;
        cases.push_back({ "ADPCM extension byte " + std::to_string(at) + " = 255", b });
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checkWave(c.bytes);
    }
    Bytes lying = pcm;
    put32(lying, 40, 0xFFFFFFF0);
    auto samples = platform::decodeWave(lying.data(), lying.size());
    ASSERT_TRUE(samples) << "the sound that is there plays";
    EXPECT_EQ(samples->size() / 2, (pcm.size() - 44) / 2);
}

// Every input that once broke a decoder (tests/data/malformed/) goes through the wave loader too.
TEST(DamagedWave, KeptFuzzFindingsAreRefusedOrStayWithinTheFile)
{
    const std::filesystem::path dir = HENNIX_MALFORMED_DIR;
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << "no " << dir;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().filename() != "README.md") {
            SCOPED_TRACE(entry.path().filename().string());
            checkWave(readFile(entry.path().string()));
        }
}

} // namespace
