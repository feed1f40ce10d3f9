#pragma once

#include "scheduleentry.h"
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
class TScheduleRules;

//! The schedule clock: the window's `tmr1`. While enabled it ticks shortly
//! after every boundary of the wall-clock second; a single-shot timer is armed
//! afresh at the end of each tick for the next boundary, so the ticks do not
//! drift. A tick hands every second that began since the previous tick to the
//! tick handler, oldest first, each once (see TDueSecondPlanner): a late tick
//! catches up the last minute, an early one hands out nothing. Seconds older
//! than that (the computer asleep, the program blocked, the clock set
//! forward) are not played; the entries due in them are reported as missed.
//!
//! Call order: SetOnTimer, then SetEnabled(true); the tick handler calls Tick.
class TScheduleClock {
public:
    //! At most this many seconds are caught up by one late tick.
    static constexpr int CatchUpLimit = 60;
    //! Missed entries are reported for at most this many days before a tick.
    static constexpr int MissedDaysLimit = 7;

    //! An entry the tick plays: due is the start of its second; late when the
    //! tick came after that second had ended (a catch-up).
    using PlayDue =
        std::function<void(const ScheduleEntry& entry, const QDateTime& due, bool late)>;
    //! An entry whose second the tick dropped: it does not play.
    using MissDue = std::function<void(const ScheduleEntry& entry, const QDateTime& due)>;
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

    //! One tick of the schedule with its rules: as above, playing only the
    //! entries whose rule plays on the due second's date (rules may be
    //! nullptr: every entry plays every day). First calls missed, oldest first,
    //! with each entry whose second the tick dropped (over at most
    //! MissedDaysLimit days), then play with each entry that is due.
    void Tick(const TIniFile& ini, const TScheduleRules* rules, QChar separator,
              const PlayDue& play, const MissDue& missed);

    //! True while a tick is armed (for tests and diagnostics).
    [[nodiscard]] bool Armed() const;

private:
    //! Takes the due seconds and hands each to handle(second, now), after
    //! skipped(first, last) for the seconds dropped, if any.
    void tick(const std::function<void(qint64 second, qint64 now)>& handle,
              const std::function<void(qint64 first, qint64 last)>& skipped);
    void timeout();
    void arm();

    std::shared_ptr<const ITimeSource> m_timeSource;
    std::unique_ptr<IClockTimer> m_timer;
    std::function<void()> m_onTimer;
    TDueSecondPlanner m_planner{CatchUpLimit};
    bool m_enabled{false};
};

} // namespace announcer
