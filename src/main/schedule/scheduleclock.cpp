// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduleclock.h"

#include "exceptiondayfile.h"
#include "iclocktimer.h"
#include "inifile.h"
#include "itimesource.h"
#include "paths.h"
#include "schedulelog.h"
#include "schedulerules.h"
#include "timetext.h"

#include <algorithm>

namespace announcer {

namespace {

// Turns timer events into schedule lookups, one wall-clock second at a time. A timeout runs the
// handler, which calls tick; tick asks the planner which seconds are due and which were dropped,
// looks both up in the file index, and gives what it finds to the caller's callbacks. Entries are
// gathered before the first of them is handed on, because which ones play depends on those after
// them. Seconds are local-time counts throughout and become dates and times just for lookups and
// callbacks. The timer is single-shot, so the clock keeps running because each path through an
// enabled tick arms it again.
constexpr qint64 SecondsPerDay = 24 * 60 * 60;

QDateTime momentOf(qint64 second) {
    return QDateTime(DueSecondPlanner::dateOf(second), DueSecondPlanner::timeOfDay(second));
}

//! An entry due in a second of this tick.
struct DueEntry {
    // Seconds are compared and sorted as plain numbers; momentOf makes a QDateTime of one for the
    // callbacks.
    qint64 second{};
    ScheduleEntry entry;
    ScheduleRule rule;
    // Filled in by a catch-up alone; on a tick with one due second it stays false, so no entry
    // counts as cut.
    bool exists{false};
    //! Kept silent by an exception day.
    bool rested{false};
};

} // namespace

ScheduleClock::ScheduleClock(std::shared_ptr<const ITimeSource> timeSource,
                             std::unique_ptr<IClockTimer> timer)
    : m_timeSource{std::move(timeSource)}
    , m_timer{std::move(timer)} {
    m_timer->setTimeout([this] { timeout(); });
}

ScheduleClock::~ScheduleClock() {
    // The timer's callback holds this, and m_timer is destroyed after m_onTimer, m_planner and
    // m_index, so it is disarmed while they still exist.
    m_timer->stop();
}

void ScheduleClock::setOnTimer(std::function<void()> onTimer) {
    m_onTimer = std::move(onTimer);
}

void ScheduleClock::SetEnabled(bool enabled) {
    // Enabling a running clock must not restart the planner, which would forget the seconds that
    // began since the last tick.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        m_planner.start(DueSecondPlanner::localSecond(m_timeSource->now()));
        arm();
    } else {
        m_timer->stop();
    }
}

void ScheduleClock::reportMissed(QChar separator, qint64 first, qint64 last, const MissDue& missed,
                                 const MissDue& rested) {
    // 7 days are 604800 seconds; of a longer gap the latest part is kept, by moving first forward.
    const qint64 limit = MissedDaysLimit * SecondsPerDay;
    if (last - first + 1 > limit) {
        qCInfo(lcSchedule).noquote()
            << "Entries missed more than" << MissedDaysLimit << "days ago are not reported";
        first = last - limit + 1;
    }
    QList<DueEntry> found;
    QList<ScheduleEntry> silent;
    const auto collect = [&](const QString& timeText, const QDate& day, qint64 second) {
        // entriesAt appends to silent without clearing it. Without a rested callback it gets no
        // list, so no entry is marked rested and the empty callback is not called below.
        silent.clear();
        for (ScheduleEntry& entry : m_index.entriesAt(timeText, day, rested ? &silent : nullptr))
            found.append({second, std::move(entry), {}, false, false});
        for (ScheduleEntry& entry : silent)
            found.append({second, std::move(entry), {}, false, true});
    };
    // In a gap shorter than a day no time of day comes twice, so walking it second by second finds
    // the entries already in order.
    if (last - first + 1 < SecondsPerDay) {
        for (qint64 second = first; second <= last; ++second)
            collect(TimeText::formatTimeText(DueSecondPlanner::timeOfDay(second), separator),
                    DueSecondPlanner::dateOf(second), second);
    } else {
        // Each time of day once, on every day of the gap it falls in.
        const QDate firstDay = DueSecondPlanner::dateOf(first);
        const QDate lastDay = DueSecondPlanner::dateOf(last);
        // Each time text is formatted once instead of once a day. For a gap from Monday 22:00 to
        // Wednesday 03:00, 01:00 is looked up for Tuesday and Wednesday; Monday's lies before
        // first and is left out.
        for (int ofDay = 0; ofDay < SecondsPerDay; ++ofDay) {
            const QTime time = QTime::fromMSecsSinceStartOfDay(ofDay * 1000);
            const QString timeText = TimeText::formatTimeText(time, separator);
            for (QDate day = firstDay; day <= lastDay; day = day.addDays(1)) {
                const qint64 second = DueSecondPlanner::secondOf(day, time);
                if (second >= first && second <= last)
                    collect(timeText, day, second);
            }
        }
        // The walk went by time of day, so the order of seconds is restored here; a stable sort
        // keeps entries of one second in file order.
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    for (const DueEntry& d : std::as_const(found)) {
        if (d.rested)
            rested(d.entry, momentOf(d.second));
        else
            missed(d.entry, momentOf(d.second));
    }
}

void ScheduleClock::tick(const TIniFile& ini, const ScheduleRules* rules, QChar separator,
                         const PlayDue& play, const MissDue& missed,
                         const ExceptionDayFile* exceptions, const MissDue& rested) {
    // Disarmed until the work is done, so a callback that runs an event loop does not get a
    // timeout in the middle of this tick.
    m_timer->stop();
    const qint64 now = DueSecondPlanner::localSecond(m_timeSource->now());
    // The seconds are taken before any file is read, so a failure further down does not hand them
    // out again.
    const QList<qint64> due = m_planner.take(now);
    const auto [first, last] = m_planner.skipped();
    try {
        // A tick with nothing due and nothing dropped leaves the files alone.
        if (!due.isEmpty() || first <= last)
            m_index.refresh(ini.FileName(), rules ? rules->FileName() : QString(),
                            exceptions ? exceptions->FileName() : QString());
        if (missed && first <= last)
            reportMissed(separator, first, last, missed, rested);
        QList<DueEntry> found;
        QList<ScheduleEntry> silent;
        QList<ScheduleRule> ruleOf;
        for (const qint64 second : due) {
            silent.clear();
            QList<ScheduleEntry> entries = m_index.entriesAt(
                TimeText::formatTimeText(DueSecondPlanner::timeOfDay(second), separator),
                DueSecondPlanner::dateOf(second), rested ? &silent : nullptr, &ruleOf);
            // ruleOf runs parallel to entries: the rule at i belongs to the entry at i.
            for (qsizetype i = 0; i < entries.size(); ++i)
                found.append({second, std::move(entries[i]), ruleOf.value(i), false, false});
            for (ScheduleEntry& entry : silent)
                found.append({second, std::move(entry), {}, false, true});
        }
        // A catch-up plays what can be heard: the latest second with an
        // entry whose file exists and that cuts what plays plays as it would
        // have on time, and the queued entries after it follow; the entries
        // of earlier seconds would be cut at once, and are missed.
        qint64 heard = now;
        if (due.size() > 1) {
            // One before the first due second means nothing is cut, which holds if every entry
            // found is queued, rested or without a file.
            heard = due.first() - 1;
            for (DueEntry& d : found) {
                d.exists = !d.rested && Paths::fileExists(d.entry.Path);
                // The last match wins. With A at 100, queued B at 101, C at 102 and queued D at
                // 103, all with files, heard is 102: A and B are missed, C and D play.
                if (d.exists && !d.rule.queue)
                    heard = d.second;
            }
        }
        int playedLate = 0;
        int cut = 0;
        for (const DueEntry& d : std::as_const(found)) {
            if (d.rested) {
                rested(d.entry, momentOf(d.second));
                continue;
            }
            if (d.exists && d.second < heard) {
                ++cut;
                if (missed)
                    missed(d.entry, momentOf(d.second));
                continue;
            }
            const bool late = d.second < now;
            playedLate += late ? 1 : 0;
            play(d.entry, momentOf(d.second), late, d.rule);
        }
        if (cut > 0)
            qCInfo(lcSchedule).noquote()
                << "Caught up" << due.size() - 1 << "seconds: played" << playedLate
                << "late, reported" << cut << "as missed that the one after would have cut";
    } catch (...) {
        // Checked again because a callback may have disabled the clock during the tick.
        if (m_enabled)
            arm();
        throw;
    }
    if (m_enabled)
        arm();
}

bool ScheduleClock::armed() const {
    return m_timer->isActive();
}

void ScheduleClock::timeout() {
    if (!m_enabled)
        return;
    if (m_onTimer)
        m_onTimer();
    // A handler that called tick has armed the timer already; this covers one that did not.
    if (m_enabled && !m_timer->isActive())
        arm();
}

void ScheduleClock::arm() {
    // Measured after the tick's work: if that took 1.3 s from a boundary, the delay is 0.7 s, and
    // the next tick finds two seconds due.
    m_timer->start(m_timeSource->untilNextSecond());
}

} // namespace announcer
