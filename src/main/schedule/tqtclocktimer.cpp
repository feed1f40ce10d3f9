// SPDX-License-Identifier: GPL-3.0-or-later
#include "tqtclocktimer.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace announcer {

TQtClockTimer::TQtClockTimer() {
#ifdef Q_OS_LINUX
    m_fd.Reset(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
    if (m_fd.IsOpen()) {
        m_notifier = std::make_unique<QSocketNotifier>(m_fd.Get(), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
            std::uint64_t expirations = 0;
            // Nothing to read: the timer was disarmed or armed afresh since.
            if (::read(m_fd.Get(), &expirations, sizeof expirations) == sizeof expirations)
                fire();
        });
        return;
    }
#endif
    m_timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % late; the clock wants the tick at
    // the boundary of the second.
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { fire(); });
}

TQtClockTimer::~TQtClockTimer() = default;

void TQtClockTimer::SetTimeout(std::function<void()> onTimeout) {
    m_onTimeout = std::move(onTimeout);
}

void TQtClockTimer::Start(std::chrono::microseconds delay) {
    m_active = true;
#ifdef Q_OS_LINUX
    if (m_fd.IsOpen()) {
        // A zero time would disarm the timer: the shortest wait is a microsecond.
        const auto usec = std::max<std::int64_t>(delay.count(), 1);
        itimerspec arming{};
        arming.it_value.tv_sec = time_t(usec / 1'000'000);
        arming.it_value.tv_nsec = long(usec % 1'000'000) * 1000;
        ::timerfd_settime(m_fd.Get(), 0, &arming, nullptr);
        return;
    }
#endif
    m_timer.start(int((std::max<std::int64_t>(delay.count(), 0) + 999) / 1000));
}

void TQtClockTimer::Stop() {
    m_active = false;
#ifdef Q_OS_LINUX
    if (m_fd.IsOpen()) {
        const itimerspec disarmed{};
        ::timerfd_settime(m_fd.Get(), 0, &disarmed, nullptr);
        return;
    }
#endif
    m_timer.stop();
}

bool TQtClockTimer::IsActive() const {
    return m_active;
}

void TQtClockTimer::fire() {
    m_active = false;
    if (m_onTimeout)
        m_onTimeout();
}

} // namespace announcer
