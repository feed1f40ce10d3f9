// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include <chrono>

namespace announcer {

//! Where the schedule takes "now" from: the local date and time. The clock
//! asks it at every tick and the editor when it makes a stamp; tests inject
//! one they move by hand.
class ITimeSource {
public:
    virtual ~ITimeSource() = default;

    [[nodiscard]] virtual QDateTime now() const = 0;
    //! How long until the next second of the wall clock begins, from now;
    //! by default as finely as Now() tells it.
    [[nodiscard]] virtual std::chrono::microseconds untilNextSecond() const {
        return std::chrono::milliseconds(1000 - now().time().msec());
    }
};

} // namespace announcer
