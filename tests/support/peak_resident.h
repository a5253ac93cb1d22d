// SPDX-License-Identifier: GPL-3.0-or-later
// How much resident memory a piece of work needs at its peak: it runs in a child process whose
// high-water mark, reset as it starts, is compared with the resident size it started with.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_memory {

// A "Vm...:" line of /proc/self/status, in kilobytes.
inline int64_t statusKilobytes(const char* field)
{
    int64_t value = -1;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t length = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, length) == 0 && line[length] == ':')
                value = std::strtoll(line + length + 1, nullptr, 10);
        std::fclose(f);
    }
    return value;
}

// Kilobytes the work added to the resident size at its peak; -1 when that could not be measured.
inline int64_t peakResidentGrowth(const std::function<void()>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        int64_t growth = -1;
        malloc_trim(0); // the work must not find its memory already resident in the heap
        if (std::FILE* reset = std::fopen("/proc/self/clear_refs", "w")) {
            const bool cleared = std::fputs("5", reset) >= 0; // the high-water mark starts again from here
            if (std::fclose(reset) == 0 && cleared) {
                const int64_t before = statusKilobytes("VmRSS");
                work();
                growth = statusKilobytes("VmHWM") - before;
            }
        }
        const bool sent = write(channel[1], &growth, sizeof growth) == sizeof growth;
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    int64_t growth = -1;
    if (child < 0 || read(channel[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return growth;
}

} // namespace test_memory
