// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/wake_thread.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sdl/signals.h"

namespace platform {
namespace {

constexpr char rearmRequest = 'r';
constexpr char stopRequest = 's';

// Reads what is there; true when `stop` was among it.
bool drain(int descriptor, char stop) {
    char bytes[64];
    bool stopping = false;
    for (;;) {
        const ssize_t n = read(descriptor, bytes, sizeof bytes);
        if (n <= 0) {
            return stopping;
        }
        for (ssize_t i = 0; i < n; ++i) {
            stopping = stopping || bytes[i] == stop;
        }
    }
}

}  // namespace

WakeThread::WakeThread(int descriptor) : descriptor_(descriptor) {
    eventType_ = SDL_RegisterEvents(1);
    if (eventType_ == static_cast<uint32_t>(-1) || pipe2(control_, O_CLOEXEC | O_NONBLOCK) != 0) {
        eventType_ = 0;
        return;
    }
    thread_ = std::thread([this] { run(); });
}

WakeThread::~WakeThread() {
    if (thread_.joinable()) {
        tell(stopRequest);
        thread_.join();
    }
    for (int end : control_) {
        if (end >= 0) {
            close(end);
        }
    }
}

void WakeThread::rearm() {
    if (descriptor_ >= 0 && !armed_.exchange(true, std::memory_order_acq_rel)) {
        tell(rearmRequest);
    }
}

void WakeThread::tell(char what) {
    while (write(control_[1], &what, 1) < 0 && errno == EINTR) {
    }
}

void WakeThread::run() {
    const int signals = terminationSignalDescriptor();
    for (;;) {
        pollfd watched[3] = {{control_[0], POLLIN, 0}, {signals, POLLIN, 0}, {-1, POLLIN, 0}};
        if (armed_.load(std::memory_order_acquire)) {
            watched[2].fd = descriptor_;  // a negative descriptor is not watched
        }
        if (poll(watched, 3, -1) < 0) {
            continue;  // EINTR
        }
        if ((watched[0].revents & POLLIN) && drain(control_[0], stopRequest)) {
            return;
        }
        bool wake = false;
        if (watched[1].revents & POLLIN) {
            drain(signals, 0);
            wake = true;
        }
        if (watched[2].revents != 0) {
            armed_.store(false, std::memory_order_release);
            wake = true;
        }
        if (wake) {
            SDL_Event event{};
            event.type = eventType_;
            SDL_PushEvent(&event);
        }
    }
}

}  // namespace platform
