// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "duesecondplanner.h"
#include "scheduleentry.h"
#include "scheduleindex.h"
#include "schedulerule.h"

#include <QChar>
#include <QDateTime>

#include <functional>
#include <memory>

class TIniFile;

namespace announcer {

class ExceptionDayFile;
class IClockTimer;
class ITimeSource;
class ScheduleRules;

//! The schedule clock: the window's `tmr1`. While enabled it ticks at every
//! boundary of the wall-clock second: a single-shot timer is armed afresh at
//! the end of each tick for the next boundary, to the microsecond, so the
//! ticks do not drift. A tick hands every second that began since the
//! previous tick to the schedule, oldest first, each once (see
//! DueSecondPlanner): a late tick catches up the last minute, an early one
//! hands out nothing. Seconds older than that (the computer asleep, the
//! program blocked, the clock set forward) are not played; the entries due in
//! them are reported as missed.
//!
//! Call order: SetOnTimer, then SetEnabled(true); the tick handler calls Tick.
class ScheduleClock {
public:
    //! At most this many seconds are caught up by one late tick.
    static constexpr int CatchUpLimit = 60;
    //! Missed entries are reported for at most this many days before a tick.
    static constexpr int MissedDaysLimit = 7;

    //! An entry the tick plays: due is the start of its second; late when the
    //! tick came after that second had ended (a catch-up); rule is how it
    //! plays (its chime, its times, whether it waits its turn).
    using PlayDue = std::function<void(const ScheduleEntry& entry, const QDateTime& due, bool late,
                                       const ScheduleRule& rule)>;
    //! An entry whose second the tick dropped, or that a later entry of the
    //! same catch-up would have cut at once: it does not play.
    using MissDue = std::function<void(const ScheduleEntry& entry, const QDateTime& due)>;

    ScheduleClock(std::shared_ptr<const ITimeSource> timeSource,
                  std::unique_ptr<IClockTimer> timer);
    ~ScheduleClock();
    ScheduleClock(const ScheduleClock&) = delete;
    ScheduleClock& operator=(const ScheduleClock&) = delete;

    //! The tick handler (the window's `tmr1Timer`), run at each timer event
    //! while enabled. It must not throw (bind it through Guarded()); it calls
    //! Tick. Should it not, the timer is re-armed after it all the same.
    void setOnTimer(std::function<void()> onTimer);

    //! Enabling a disabled clock starts it at the current second (which is
    //! not handed out) and arms the timer; disabling disarms it.
    void SetEnabled(bool enabled);
    [[nodiscard]] bool Enabled() const noexcept { return m_enabled; }

    //! One tick of the schedule (the body of `tmr1Timer`): disarms the timer,
    //! plays the sections of the schedule file named by the time texts (with
    //! separator) of the due seconds, then arms the timer for the next second
    //! (while enabled). Only the entries whose rule plays on the due second's
    //! date play (rules may be nullptr: every entry plays every day). The
    //! files are read again only when they changed, and a second's section
    //! is read alone; the clock never reads the schedule list.
    //!
    //! First missed is called, oldest first, with each entry whose second the
    //! tick dropped (over at most MissedDaysLimit days). Then, on time, play
    //! is called with each entry of the second, in file order: each cuts the
    //! one before, so the last whose file exists is heard. A late tick that
    //! catches up several seconds plays what can be heard: the entries of the
    //! latest of them that has an entry whose file exists and that cuts what
    //! plays (not 依次播放), as on time (late when that second has passed),
    //! and the queued entries of the seconds after it; the entries with a
    //! file of the seconds before it are reported missed (each would have
    //! been cut at once), and those without a file are played (and found
    //! missing), all in the order of their seconds.
    //!
    //! With exception days (exceptions not null) an entry due on a closed
    //! day, or on a day played as a day of the week its rule leaves out, does
    //! not play: rested is called with it instead (in its second's turn, for
    //! a dropped second too, where it is not reported missed).
    //!
    //! When play throws, the entries left in this tick are dropped, the timer
    //! is armed, and the exception goes on.
    void tick(const TIniFile& ini, const ScheduleRules* rules, QChar separator, const PlayDue& play,
              const MissDue& missed, const ExceptionDayFile* exceptions = nullptr,
              const MissDue& rested = {});

    //! True while a tick is armed (for tests and diagnostics).
    [[nodiscard]] bool armed() const;

private:
    void reportMissed(QChar separator, qint64 first, qint64 last, const MissDue& missed,
                      const MissDue& rested);
    void timeout();
    void arm();

    std::shared_ptr<const ITimeSource> m_timeSource;
    std::unique_ptr<IClockTimer> m_timer;
    std::function<void()> m_onTimer;
    DueSecondPlanner m_planner{CatchUpLimit};
    ScheduleIndex m_index;
    bool m_enabled{false};
};

} // namespace announcer
