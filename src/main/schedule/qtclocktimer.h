// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "iclocktimer.h"
#include "uniquefd.h"

#include <QTimer>

#include <memory>

class QSocketNotifier;

namespace announcer {

//! The real clock timer, on the GUI thread's event loop. On Linux it is a
//! timerfd armed to the microsecond, so a tick aimed at the boundary of a
//! second comes within a fraction of a millisecond of it (Qt's own timers
//! count whole milliseconds and the event loop rounds its waits to them);
//! elsewhere a precise single-shot QTimer.
class QtClockTimer final : public IClockTimer {
public:
    QtClockTimer();
    ~QtClockTimer() override;
    QtClockTimer(const QtClockTimer&) = delete;
    QtClockTimer& operator=(const QtClockTimer&) = delete;

    void setTimeout(std::function<void()> onTimeout) override;
    void start(std::chrono::microseconds delay) override;
    void stop() override;
    [[nodiscard]] bool isActive() const override;

private:
    void fire();

    //! The timerfd; the notifier that watches it goes first.
    UniqueFd m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_timer;
    bool m_active{false};
    std::function<void()> m_onTimeout;
};

} // namespace announcer
