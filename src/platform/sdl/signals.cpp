#include "platform/sdl/signals.h"

#include <atomic>
#include <csignal>

namespace platform {
namespace {

// Lock-free, so the handler may touch it.
std::atomic<int> pendingSignals{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onTerminationSignal(int) {
    pendingSignals.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

void catchTerminationSignals() {
    static const bool installed = [] {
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

} // namespace platform
