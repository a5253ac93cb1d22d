// SPDX-License-Identifier: GPL-3.0-or-later
// Wakes the event loop's wait for what SDL does not watch: a termination signal, and data on one more
// descriptor (the X11 desktop's own connection). A small thread sleeps in poll() and pushes one SDL
// event each time, so the loop sleeps until a timer, a present, input or one of these needs it.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace platform {

class WakeThread {
public:
    // Watches the termination signals' descriptor and, when not negative, `descriptor`. SDL's event
    // queue must be up.
    explicit WakeThread(int descriptor);
    ~WakeThread();  // stops the thread and waits for it
    WakeThread(const WakeThread&) = delete;
    WakeThread& operator=(const WakeThread&) = delete;

    // False when the thread could not be started: nothing wakes the loop then.
    bool running() const { return thread_.joinable(); }
    // True from the time data arrived on `descriptor` until rearm().
    bool descriptorReady() const { return !armed_.load(std::memory_order_acquire); }
    // After the loop has read what woke it on `descriptor`: watch it again. Until then the thread does
    // not, so unread data cannot wake the loop over and over.
    void rearm();

private:
    void run();
    void tell(char what);

    int descriptor_;
    int control_[2] = {-1, -1};  // rearm and stop requests to the thread
    uint32_t eventType_ = 0;  // of the SDL events it pushes; they carry nothing
    std::atomic<bool> armed_{true};
    std::thread thread_;
};

} // namespace platform
