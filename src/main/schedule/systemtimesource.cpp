// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemtimesource.h"

#include <ctime>

namespace announcer {

// Gives the wait to the next full second, rounded up to whole microseconds so it does not end
// early: 999,999,500 ns gives 1.
std::chrono::microseconds SystemTimeSource::untilNextSecond() const {
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return ITimeSource::untilNextSecond();
    return std::chrono::microseconds((1'000'000'000 - now.tv_nsec + 999) / 1000);
}

} // namespace announcer
