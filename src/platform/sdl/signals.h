// SIGTERM, SIGINT and SIGHUP, turned into a flag the event loop reads, so a signal closes the
// window the ordinary way and the desktop is given back.
#pragma once

namespace platform {

// Installs the handlers (once per process).
void catchTerminationSignals();

// True once for each termination signal that arrived since the last call.
bool takeTerminationSignal();

} // namespace platform
