// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduleclock.h"
#include "schedulefakes.h"

#include <QDateTime>

#include <memory>

namespace announcer {

//! The schedule clock on a "now" the test moves and a timer it fires. The
//! test binds the clock's timer handler, then starts the clock.
struct SimulatedScheduleClock {
    std::shared_ptr<FakeTimeSource> time = std::make_shared<FakeTimeSource>();
    FakeClockTimer* timer{};
    std::unique_ptr<ScheduleClock> clock;

    SimulatedScheduleClock() {
        auto fake = std::make_unique<FakeClockTimer>();
        timer = fake.get();
        clock = std::make_unique<ScheduleClock>(time, std::move(fake));
    }

    //! Enables the clock with the time at start.
    void startAt(const QDateTime& start) {
        time->current = start;
        clock->SetEnabled(true);
    }
    //! Lets the timer fire on time up to until.
    void runUntil(const QDateTime& until) { RunClockUntil(*time, *timer, until); }
    //! The computer wakes (or the program unblocks) at moment: one late tick.
    void wakeAt(const QDateTime& moment) {
        time->current = moment;
        timer->Fire();
    }
};

} // namespace announcer
