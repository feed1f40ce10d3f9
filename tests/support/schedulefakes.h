// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "iclocktimer.h"
#include "itimesource.h"

#include <QDateTime>

namespace announcer {

//! A "now" the test moves by hand.
class FakeTimeSource final : public ITimeSource {
public:
    explicit FakeTimeSource(QDateTime start = {})
        : current{std::move(start)} {}
    [[nodiscard]] QDateTime now() const override { return current; }

    QDateTime current;
};

//! A timer the test fires by hand. Fire() delivers the timer event whether
//! the timer is armed or not, so tests can also deliver spurious ones.
class FakeClockTimer final : public IClockTimer {
public:
    void setTimeout(std::function<void()> onTimeout) override {
        m_onTimeout = std::move(onTimeout);
    }
    void start(std::chrono::microseconds delay) override {
        active = true;
        // The fake clock counts milliseconds: a delay is rounded up to one.
        interval = int((delay.count() + 999) / 1000);
        ++starts;
    }
    void stop() override { active = false; }
    [[nodiscard]] bool isActive() const override { return active; }

    void Fire() {
        active = false;
        m_onTimeout();
    }

    bool active{false};
    int interval{-1};
    int starts{0};

private:
    std::function<void()> m_onTimeout;
};

//! Lets the armed timer fire on time, again and again, moving the clock to
//! each firing, up to `until`; the clock then reads `until`.
inline void RunClockUntil(FakeTimeSource& time, FakeClockTimer& timer, const QDateTime& until) {
    while (timer.active && time.current.addMSecs(timer.interval) <= until) {
        time.current = time.current.addMSecs(timer.interval);
        timer.Fire();
    }
    time.current = until;
}

} // namespace announcer
