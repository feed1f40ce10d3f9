// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

namespace announcer {

//! A single-shot timer whose event arrives on the GUI thread. The schedule
//! clock arms it once per tick; tests drive a fake one by hand.
//! Call order: SetTimeout once, then Start and Stop in any order.
class IClockTimer {
public:
    virtual ~IClockTimer() = default;

    //! The function run when an armed timer fires (once per Start).
    virtual void setTimeout(std::function<void()> onTimeout) = 0;
    //! Arms the timer to fire once, delay from now; replaces an earlier
    //! arming that has not fired yet.
    virtual void start(std::chrono::microseconds delay) = 0;
    //! Disarms the timer: nothing fires until the next Start.
    virtual void stop() = 0;
    //! True while armed and not yet fired.
    [[nodiscard]] virtual bool isActive() const = 0;
};

} // namespace announcer
