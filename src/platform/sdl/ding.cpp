// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sound.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

} // namespace

std::vector<uint8_t> makeDingWave() {
    constexpr uint32_t rate = 22050;
    constexpr uint32_t samples = rate * 45 / 100;  // 450 ms
    constexpr uint32_t dataBytes = samples * 2;

    std::vector<uint8_t> wave;
    wave.reserve(44 + dataBytes);
    wave.insert(wave.end(), {'R', 'I', 'F', 'F'});
    putLe(wave, 36 + dataBytes, 4);
    wave.insert(wave.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe(wave, 16, 4);
    putLe(wave, 1, 2);  // PCM
    putLe(wave, 1, 2);  // mono
    putLe(wave, rate, 4);
    putLe(wave, rate * 2, 4);
    putLe(wave, 2, 2);
    putLe(wave, 16, 2);
    wave.insert(wave.end(), {'d', 'a', 't', 'a'});
    putLe(wave, dataBytes, 4);

    // A bell-like tone: a fundamental with a quieter fifth above, a 5 ms attack and a gentle decay.
    constexpr double pitch = 1046.5;  // C6
    for (uint32_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double attack = std::min(1.0, t / 0.005);
        const double envelope = attack * std::exp(-t * 9.0);
        const double tone = std::sin(2 * std::numbers::pi * pitch * t) +
                            0.35 * std::sin(2 * std::numbers::pi * pitch * 1.5 * t) * std::exp(-t * 6.0);
        const auto sample = static_cast<int16_t>(std::lround(tone * envelope * 0.3 * 32767 / 1.35));
        putLe(wave, static_cast<uint16_t>(sample), 2);
    }
    return wave;
}

} // namespace platform
