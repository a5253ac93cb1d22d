// SPDX-License-Identifier: GPL-3.0-or-later
// The three game sounds, synthesised: a happy cluck for a caught hen, a soft cartoon "poof"
// when a ball is touched, and a gentle falling jingle at game over.

#include <algorithm>
#include <cmath>

#include "media_files.h"

namespace media {
namespace {

constexpr double kTau = 2 * M_PI;

// Scales the sound to the given peak and fades its very end to silence (no click).
void finish(std::vector<double>& s, int rate, double peak) {
    double top = 0;
    for (double v : s)
        top = std::max(top, std::abs(v));
    if (top > 0)
        for (double& v : s)
            v *= peak / top;
    size_t fade = std::min(s.size(), size_t(rate / 50));
    for (size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= double(i) / double(fade);
}

// A bright, slightly reedy voice: the first three harmonics of a running phase.
double voice(double phase) {
    return std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase);
}

// Adds one gliding "cluck" starting at `start` seconds.
void cluck(std::vector<double>& s, int rate, double start, double length, double fromHz, double toHz, double loud) {
    double phase = 0;
    size_t first = size_t(start * rate);
    size_t count = size_t(length * rate);
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
        double t = double(i) / rate;
        double f = fromHz + (toHz - fromHz) * std::sin(std::min(t / length, 1.0) * M_PI / 2);
        phase += kTau * f / rate;
        double release = std::min((length - t) / 0.02, 1.0);   // ends softly, without a click
        double envelope = std::min(t / 0.004, 1.0) * std::exp(-t / (length * 0.35)) * release;
        s[first + i] += loud * envelope * voice(phase);
    }
}

} // namespace

std::vector<double> catchSound(int rate) {
    std::vector<double> s(size_t(0.25 * rate), 0.0);
    // A soft pop, then "buk-BAWK", the second call higher and brighter.
    Random random(7);
    double low = 0;
    for (size_t i = 0; i < size_t(0.012 * rate); ++i) {
        low += 0.3 * (random.range(-1, 1) - low);
        s[i] += 0.5 * low * (1.0 - double(i) / (0.012 * rate));
    }
    cluck(s, rate, 0.0, 0.07, 480, 690, 0.7);
    cluck(s, rate, 0.08, 0.17, 760, 1080, 1.0);
    finish(s, rate, 0.7);
    return s;
}

std::vector<double> explodeSound(int rate) {
    std::vector<double> s(size_t(0.6 * rate), 0.0);
    Random random(11);
    double low = 0, lower = 0, thumpPhase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / rate;
        // Breathy noise whose brightness falls away: a puff of air rather than a bang.
        double cutoff = 300 + 2200 * std::exp(-t / 0.09);
        double k = 1 - std::exp(-kTau * cutoff / rate);
        low += k * (random.range(-1, 1) - low);
        lower += k * (low - lower);
        double airy = lower * std::min(t / 0.02, 1.0) * std::exp(-t / 0.16);
        // A low, round "pff" underneath, sliding down.
        thumpPhase += kTau * (55 + 90 * std::exp(-t / 0.06)) / rate;
        double thump = 0.35 * std::sin(thumpPhase) * std::min(t / 0.01, 1.0) * std::exp(-t / 0.09);
        s[i] = 2.5 * airy + thump;
    }
    finish(s, rate, 0.75);
    return s;
}

std::vector<double> gameOverSound(int rate) {
    std::vector<double> s(size_t(1.5 * rate), 0.0);
    // G, E, D, then a long C: a little tune that comes down to rest.
    struct Note { double start, hz, decay; };
    for (Note n : {Note{0.0, 783.99, 0.30}, {0.2, 659.26, 0.30}, {0.4, 587.33, 0.30}, {0.62, 523.25, 0.45}}) {
        size_t first = size_t(n.start * rate);
        double phase = 0;
        for (size_t i = first; i < s.size(); ++i) {
            double t = double(i - first) / rate;
            double vibrato = n.decay > 0.4 ? 1 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(t / 0.3, 1.0) : 1.0;
            phase += kTau * n.hz * vibrato / rate;
            double envelope = std::min(t / 0.008, 1.0) * std::exp(-t / n.decay);
            // Bell-like: a clean tone with a little octave and fifth above it.
            s[i] += envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase));
        }
    }
    finish(s, rate, 0.6);
    return s;
}

} // namespace media
