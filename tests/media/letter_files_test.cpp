// SPDX-License-Identifier: GPL-3.0-or-later
// The default letter sets as built: every language has all 26 letters, each a compact WAV file
// that SDL plays, none silent, clipped or cut short, all at one peak and nearly one loudness.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/letter_language.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPeak = -1.5;          // dBFS, the peak every letter is levelled to
constexpr double kPeakTolerance = 1.0;  // dB either side, for the rounding of the compact format
constexpr double kLoudnessSpread = 3.0; // dB either side of the mean loudness of all letters

struct Letter {
    std::string name;
    double peak = 0;      // dBFS
    double loudness = 0;  // dBFS, the RMS of the spoken part
    double seconds = 0;
    double spokenSeconds = 0;
    int clipped = 0;      // samples at full scale
};

double decibels(double level) { return 20 * std::log10(level / 32768.0); }

// The letter decoded by SDL's own loader, as the game's sound service plays it.
::testing::AssertionResult decode(const fs::path& path, Letter& letter)
{
    SDL_AudioSpec spec{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &bytes, &length) == nullptr)
        return ::testing::AssertionFailure() << "SDL cannot load it: " << SDL_GetError();
    std::vector<int16_t> samples(length / 2);
    const bool mono16 = spec.format == AUDIO_S16SYS && spec.channels == 1;
    if (mono16)
        std::copy_n(reinterpret_cast<const int16_t*>(bytes), samples.size(), samples.begin());
    SDL_FreeWAV(bytes);
    if (!mono16 || samples.empty())
        return ::testing::AssertionFailure() << "not 16-bit mono sound";

    int peak = 0;
    for (int16_t s : samples) {
        peak = std::max(peak, std::abs(int(s)));
        letter.clipped += s == INT16_MAX || s == INT16_MIN;
    }
    // The spoken part: from the first to the last sample above -40 dBFS.
    const auto loud = [](int16_t s) { return std::abs(int(s)) > 328; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    double sum = 0;
    for (auto s = first; s < last; ++s)
        sum += double(*s) * *s;
    const auto spoken = std::max<std::ptrdiff_t>(last - first, 1);
    letter.peak = decibels(std::max(peak, 1));
    letter.loudness = decibels(std::max(std::sqrt(sum / double(spoken)), 1.0));
    letter.seconds = double(samples.size()) / spec.freq;
    letter.spokenSeconds = double(last > first ? last - first : 0) / spec.freq;
    return ::testing::AssertionSuccess();
}

// The format tag of a WAV file's "fmt " chunk, which the build writes first.
int formatTag(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[22] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return header[20] | header[21] << 8;
}

} // namespace

TEST(LetterFiles, EveryLanguageHasAllLettersLevelledAlike)
{
    const fs::path folder = HENNIX_BUILT_LETTERS;
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "no letter sets were built (espeak-ng or sox missing): " << folder;
    ASSERT_EQ(SDL_Init(0), 0);

    std::set<std::string> built;
    for (const auto& entry : fs::directory_iterator(folder))
        built.insert(entry.path().filename().string());
    EXPECT_EQ(built, std::set<std::string>(letterLanguages().begin(), letterLanguages().end()));

    std::vector<Letter> letters;
    uintmax_t bytes = 0;
    for (const std::string& language : letterLanguages())
        for (char c = 'A'; c <= 'Z'; ++c) {
            const fs::path path = folder / language / (std::string(1, c) + ".wav");
            Letter letter;
            letter.name = language + "/" + c;
            SCOPED_TRACE(letter.name);
            ASSERT_TRUE(fs::is_regular_file(path));
            bytes += fs::file_size(path);
            EXPECT_EQ(formatTag(path), 0x11) << "not IMA ADPCM";
            ASSERT_TRUE(decode(path, letter));
            EXPECT_EQ(letter.clipped, 0);
            EXPECT_NEAR(letter.peak, kPeak, kPeakTolerance);
            // A letter name takes a syllable or a few; the quickest, such as French "i", still
            // sound for a fifth of a second, the longest ("kaksoisvee") for about a second.
            EXPECT_GE(letter.spokenSeconds, 0.15);
            EXPECT_LE(letter.seconds, 2.0);
            // A quiet stretch after the last sound, so that it is not cut off.
            EXPECT_GE(letter.seconds - letter.spokenSeconds, 0.15);
            letters.push_back(letter);
        }

    double mean = 0;
    for (const Letter& letter : letters)
        mean += letter.loudness / double(letters.size());
    for (const Letter& letter : letters)
        EXPECT_NEAR(letter.loudness, mean, kLoudnessSpread) << letter.name;
    const auto [quietest, loudest] =
        std::minmax_element(letters.begin(), letters.end(), [](const Letter& a, const Letter& b) { return a.loudness < b.loudness; });
    std::printf("%zu letters in %.2f MB; loudness %.1f dBFS on average, %s %.1f to %s %.1f\n", letters.size(), double(bytes) / 1e6,
                mean, quietest->name.c_str(), quietest->loudness, loudest->name.c_str(), loudest->loudness);
    SDL_Quit();
}
