// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the drawing benchmarks: one plain copy of a whole frame.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

inline void copyWholeFrames(benchmark::State& state, int width, int height)
{
    std::vector<uint32_t> from(size_t(width) * size_t(height), 0xFF336699u), to(size_t(width) * size_t(height));
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
