#pragma once

#include "tduesecondplanner.h"

#include <QChar>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>

class TIniFile;

namespace announcer {

class IClockTimer;
class ITimeSource;

//! The schedule clock: the window's `tmr1`. While enabled it ticks shortly
//! after every boundary of the wall-clock second; a single-shot timer is armed
//! afresh at the end of each tick for the next boundary, so the ticks do not
//! drift. A tick hands every second that began since the previous tick to the
//! tick handler, oldest first, each once (see TDueSecondPlanner): a late tick
//! catches up, an early one hands out nothing, and no second is skipped.
//!
//! Call order: SetOnTimer, then SetEnabled(true); the tick handler calls Tick.
class TScheduleClock {
public:
    //! At most this many seconds are caught up by one late tick.
    static constexpr int CatchUpLimit = 5;
    //! How long after the boundary of a second its tick is due, in ms.
    static constexpr int TickDelay = 10;

    TScheduleClock(std::shared_ptr<const ITimeSource> timeSource,
                   std::unique_ptr<IClockTimer> timer);
    ~TScheduleClock();
    TScheduleClock(const TScheduleClock&) = delete;
    TScheduleClock& operator=(const TScheduleClock&) = delete;

    //! The tick handler (the window's `tmr1Timer`), run at each timer event
    //! while enabled. It must not throw (bind it through Guarded()); it calls
    //! Tick. Should it not, the timer is re-armed after it all the same.
    void SetOnTimer(std::function<void()> onTimer);

    //! Enabling a disabled clock starts it at the current second (which is
    //! not handed out) and arms the timer; disabling disarms it.
    void SetEnabled(bool enabled);
    [[nodiscard]] bool Enabled() const noexcept { return m_enabled; }

    //! One tick: disarms the timer, calls handleSecond with the time of day of
    //! every due second, oldest first, then arms the timer for the next
    //! second (while enabled). When handleSecond throws, the seconds left in
    //! this tick are dropped, the timer is armed, and the exception goes on.
    void Tick(const std::function<void(const QTime& second)>& handleSecond);

    //! One tick of the schedule (the body of `tmr1Timer`): for every due
    //! second, makes its time text with separator and plays that section of
    //! the schedule file (ScheduleStore::PlaySection). The clock never reads
    //! the schedule list. An error ends the tick's playing as above.
    void Tick(const TIniFile& ini, QChar separator,
              const std::function<void(const QString& path)>& playFile);

    //! True while a tick is armed (for tests and diagnostics).
    [[nodiscard]] bool Armed() const;

private:
    void timeout();
    void arm();

    std::shared_ptr<const ITimeSource> m_timeSource;
    std::unique_ptr<IClockTimer> m_timer;
    std::function<void()> m_onTimer;
    TDueSecondPlanner m_planner{CatchUpLimit};
    bool m_enabled{false};
};

} // namespace announcer
