// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace platform {
namespace {

// Lock-free, so the handler may touch it.
std::atomic<int> pendingSignals{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The self-pipe: the handler writes a byte, whoever waits on the read end wakes.
int wakeRead = -1;
int wakeWrite = -1;

extern "C" void onTerminationSignal(int) {
    pendingSignals.fetch_add(1, std::memory_order_relaxed);
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);  // a full pipe wakes as well
    errno = saved;
}

} // namespace

void catchTerminationSignals() {
    static const bool installed = [] {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
            wakeRead = ends[0];
            wakeWrite = ends[1];
        }
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

bool takeTerminationSignal() {
    int pending = pendingSignals.load(std::memory_order_relaxed);
    while (pending > 0) {
        if (pendingSignals.compare_exchange_weak(pending, pending - 1, std::memory_order_relaxed)) {
            return true;
        }
    }
    return false;
}

int terminationSignalDescriptor() {
    return wakeRead;
}

} // namespace platform
