// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtclocktimer.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace announcer {

QtClockTimer::QtClockTimer() {
#ifdef Q_OS_LINUX
    m_fd.reset(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
    if (m_fd.isOpen()) {
        m_notifier = std::make_unique<QSocketNotifier>(m_fd.get(), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
            std::uint64_t expirations = 0;
            // Nothing to read: the timer was disarmed or armed afresh since.
            if (::read(m_fd.get(), &expirations, sizeof expirations) == sizeof expirations)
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

QtClockTimer::~QtClockTimer() = default;

void QtClockTimer::setTimeout(std::function<void()> onTimeout) {
    m_onTimeout = std::move(onTimeout);
}

void QtClockTimer::start(std::chrono::microseconds delay) {
    m_active = true;
#ifdef Q_OS_LINUX
    if (m_fd.isOpen()) {
        // A zero time would disarm the timer: the shortest wait is a microsecond.
        const auto usec = std::max<std::int64_t>(delay.count(), 1);
        itimerspec arming{};
        arming.it_value.tv_sec = time_t(usec / 1'000'000);
        arming.it_value.tv_nsec = long(usec % 1'000'000) * 1000;
        ::timerfd_settime(m_fd.get(), 0, &arming, nullptr);
        return;
    }
#endif
    m_timer.start(int((std::max<std::int64_t>(delay.count(), 0) + 999) / 1000));
}

void QtClockTimer::stop() {
    m_active = false;
#ifdef Q_OS_LINUX
    if (m_fd.isOpen()) {
        const itimerspec disarmed{};
        ::timerfd_settime(m_fd.get(), 0, &disarmed, nullptr);
        return;
    }
#endif
    m_timer.stop();
}

bool QtClockTimer::isActive() const {
    return m_active;
}

void QtClockTimer::fire() {
    m_active = false;
    if (m_onTimeout)
        m_onTimeout();
}

} // namespace announcer
