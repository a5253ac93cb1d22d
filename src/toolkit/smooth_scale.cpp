// SPDX-License-Identifier: GPL-3.0-or-later
// Smooth scaling of pictures, done in two passes (across, then down) on premultiplied alpha.
#include <algorithm>
#include <cmath>

#include "toolkit/canvas.h"

namespace toolkit {

namespace {

constexpr int WeightBits = 14;
constexpr int One = 1 << WeightBits;

// For every target pixel of one axis: the source pixels it draws from and their weights, which
// add up to One.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> weights;  // `stride` per target pixel
    int stride = 0;
};

Taps tapsFor(int from, int to)
{
    Taps taps;
    const double ratio = double(from) / double(to);
    taps.stride = to >= from ? 2 : int(std::ceil(ratio)) + 1;
    taps.first.resize(size_t(to));
    taps.count.resize(size_t(to));
    taps.weights.assign(size_t(to) * size_t(taps.stride), 0);
    std::vector<double> raw(size_t(taps.stride));
    for (int i = 0; i < to; ++i) {
        int first = 0;
        int count = 0;
        std::fill(raw.begin(), raw.end(), 0.0);
        if (to >= from) {
            // Enlarging: between the two nearest source pixels, measured from pixel centres.
            const double at = std::clamp((i + 0.5) * ratio - 0.5, 0.0, double(from - 1));
            first = std::min(int(at), from - 1);
            const double f = at - first;
            count = first + 1 < from ? 2 : 1;
            raw[0] = 1.0 - f;
            if (count == 2)
                raw[1] = f;
        } else {
            // Shrinking: every source pixel the target pixel covers, by how much it covers it.
            const double start = i * ratio;
            const double end = (i + 1) * ratio;
            first = int(start);
            const int last = std::min(int(std::ceil(end)), from);
            count = std::min(last - first, taps.stride);
            for (int k = 0; k < count; ++k)
                raw[size_t(k)] = std::min(end, double(first + k + 1)) - std::max(start, double(first + k));
        }
        double total = 0;
        for (int k = 0; k < count; ++k)
            total += raw[size_t(k)];
        int given = 0;
        int* weights = &taps.weights[size_t(i) * size_t(taps.stride)];
        for (int k = 0; k < count; ++k) {
            weights[k] = int(std::lround(raw[size_t(k)] / total * One));
            given += weights[k];
        }
        weights[0] += One - given;  // rounding leftovers, so that flat areas stay exactly flat
        taps.first[size_t(i)] = first;
        taps.count[size_t(i)] = count;
    }
    return taps;
}

uint32_t premultiplied(uint32_t p)
{
    const uint32_t a = p >> 24;
    if (a == 255)
        return p;
    if (a == 0)
        return 0;
    const uint32_t rb = ((p & 0xFF00FFu) * a + 0x800080u) >> 8 & 0xFF00FFu;
    const uint32_t g = ((p & 0x00FF00u) * a + 0x008000u) >> 8 & 0x00FF00u;
    return a << 24 | rb | g;
}

uint32_t straight(uint32_t p)
{
    const uint32_t a = p >> 24;
    if (a == 255 || a == 0)
        return a == 0 ? 0 : p;
    auto channel = [&](int shift) { return std::min<uint32_t>(255, ((p >> shift & 0xFF) * 255 + a / 2) / a) << shift; };
    return a << 24 | channel(16) | channel(8) | channel(0);
}

// Weighted sum of `count` pixels, the k-th `pixel(k)`, each channel rounded back to 8 bits.
template<typename Pixel>
uint32_t weighted(Pixel pixel, const int* weights, int count)
{
    uint32_t sums[4] = {};
    for (int k = 0; k < count; ++k) {
        const uint32_t p = pixel(k);
        const uint32_t w = uint32_t(weights[k]);
        sums[0] += (p >> 24) * w;
        sums[1] += (p >> 16 & 0xFF) * w;
        sums[2] += (p >> 8 & 0xFF) * w;
        sums[3] += (p & 0xFF) * w;
    }
    constexpr uint32_t half = One / 2;
    return (sums[0] + half) >> WeightBits << 24 | (sums[1] + half) >> WeightBits << 16 | (sums[2] + half) >> WeightBits << 8 |
           (sums[3] + half) >> WeightBits;
}

// Along a row: `count` neighbouring pixels.
uint32_t mixAcross(const uint32_t* pixels, const int* weights, int count)
{
    return weighted([pixels](int k) { return pixels[k]; }, weights, count);
}

// Down a column: pixel x of each of `count` rows.
uint32_t mixRows(const uint32_t* const* rows, int x, const int* weights, int count)
{
    return weighted([rows, x](int k) { return rows[k][x]; }, weights, count);
}

} // namespace

Bitmap smoothScaleBitmap(const Bitmap& source, int width, int height)
{
    Bitmap out(std::max(width, 0), std::max(height, 0), 0, source.memory());
    if (out.empty() || source.empty())
        return out;
    // Scaled down one row at a time: the rows scaled across that the rows being made draw from are
    // kept in a ring (two when enlarging), so no copy of the whole picture is made besides the result.
    const Taps across = tapsFor(source.width, width);
    const Taps down = tapsFor(source.height, height);
    const int ringRows = down.stride;
    std::vector<uint32_t> pre(size_t(source.width));
    std::vector<uint32_t> ring(size_t(ringRows) * size_t(width));
    std::vector<const uint32_t*> rows(static_cast<size_t>(ringRows));
    int made = 0; // source rows scaled across so far, in order
    for (int y = 0; y < height; ++y) {
        const int first = down.first[size_t(y)];
        const int count = down.count[size_t(y)];
        for (; made < first + count; ++made) {
            const uint32_t* row = &source.pixels[size_t(made) * size_t(source.width)];
            std::transform(row, row + source.width, pre.begin(), premultiplied);
            uint32_t* to = &ring[size_t(made % ringRows) * size_t(width)];
            for (int x = 0; x < width; ++x)
                to[x] = mixAcross(pre.data() + across.first[size_t(x)], &across.weights[size_t(x) * size_t(across.stride)], across.count[size_t(x)]);
        }
        for (int k = 0; k < count; ++k)
            rows[size_t(k)] = &ring[size_t((first + k) % ringRows) * size_t(width)];
        const int* weights = &down.weights[size_t(y) * size_t(down.stride)];
        uint32_t* to = &out.pixels[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x)
            to[x] = straight(mixRows(rows.data(), x, weights, count));
    }
    return out;
}

} // namespace toolkit
