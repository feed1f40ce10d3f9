#include "tqtclocktimer.h"

namespace announcer {

TQtClockTimer::TQtClockTimer() {
    m_timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % late; the clock wants the tick a few
    // milliseconds after the boundary of the second.
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (m_onTimeout)
            m_onTimeout();
    });
}

void TQtClockTimer::SetTimeout(std::function<void()> onTimeout) {
    m_onTimeout = std::move(onTimeout);
}

void TQtClockTimer::Start(int msec) {
    m_timer.start(msec);
}

void TQtClockTimer::Stop() {
    m_timer.stop();
}

bool TQtClockTimer::IsActive() const {
    return m_timer.isActive();
}

} // namespace announcer
