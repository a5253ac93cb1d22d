// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the largest single allocation, so that tests can show a damaged file allocates within bounds.
#pragma once

#include <cstddef>

namespace media_test {

void resetLargestAllocation();
size_t largestAllocation();

} // namespace media_test
