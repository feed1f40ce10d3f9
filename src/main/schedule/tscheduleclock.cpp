#include "tscheduleclock.h"

#include "iclocktimer.h"
#include "itimesource.h"
#include "schedulestore.h"
#include "timetext.h"

namespace announcer {

TScheduleClock::TScheduleClock(std::shared_ptr<const ITimeSource> timeSource,
                               std::unique_ptr<IClockTimer> timer)
    : m_timeSource{std::move(timeSource)}
    , m_timer{std::move(timer)} {
    m_timer->SetTimeout([this] { timeout(); });
}

TScheduleClock::~TScheduleClock() {
    m_timer->Stop();
}

void TScheduleClock::SetOnTimer(std::function<void()> onTimer) {
    m_onTimer = std::move(onTimer);
}

void TScheduleClock::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        m_planner.Start(TDueSecondPlanner::LocalSecond(m_timeSource->Now()));
        arm();
    } else {
        m_timer->Stop();
    }
}

void TScheduleClock::Tick(const std::function<void(const QTime& second)>& handleSecond) {
    m_timer->Stop();
    const QList<qint64> due = m_planner.Take(TDueSecondPlanner::LocalSecond(m_timeSource->Now()));
    try {
        if (handleSecond) {
            for (const qint64 second : due)
                handleSecond(TDueSecondPlanner::TimeOfDay(second));
        }
    } catch (...) {
        if (m_enabled)
            arm();
        throw;
    }
    if (m_enabled)
        arm();
}

void TScheduleClock::Tick(const TIniFile& ini, QChar separator,
                          const std::function<void(const QString& path)>& playFile) {
    Tick([&](const QTime& second) {
        ScheduleStore::PlaySection(ini, TimeText::FormatTimeText(second, separator), playFile);
    });
}

bool TScheduleClock::Armed() const {
    return m_timer->IsActive();
}

void TScheduleClock::timeout() {
    if (!m_enabled)
        return;
    if (m_onTimer)
        m_onTimer();
    else
        Tick({});
    if (m_enabled && !m_timer->IsActive())
        arm();
}

void TScheduleClock::arm() {
    const int msec = m_timeSource->Now().time().msec();
    m_timer->Start(1000 - msec + TickDelay);
}

} // namespace announcer
