// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGINT and SIGHUP, turned into a count the event loop reads and a descriptor that turns
// readable, so a signal ends the game the ordinary way and the desktop is given back.
#pragma once

namespace platform {

// Installs the handlers (once per process).
void catchTerminationSignals();

// True once for each termination signal that arrived since the last call.
bool takeTerminationSignal();

// Readable once a termination signal arrived (non-blocking; the bytes carry nothing but the wake-up);
// -1 before catchTerminationSignals().
int terminationSignalDescriptor();

} // namespace platform
