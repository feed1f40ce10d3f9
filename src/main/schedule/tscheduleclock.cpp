/*
 * Runs the schedule second by second: the timer's timeout calls the handler, the handler calls a
 * Tick, and each public Tick ends in the private tick, which asks the planner for the due seconds,
 * hands them out and arms the timer again. Seconds travel as the planner's numbers and become
 * section names and dates where the schedule file is searched. m_enabled decides whether a tick
 * arms the next one, so a handler that disables the clock ends the chain.
 */
#include "tscheduleclock.h"

#include "iclocktimer.h"
#include "inifile.h"
#include "itimesource.h"
#include "schedulelog.h"
#include "schedulestore.h"
#include "timetext.h"
#include "tschedulerules.h"

#include <algorithm>

namespace announcer {

TScheduleClock::TScheduleClock(std::shared_ptr<const ITimeSource> timeSource,
                               std::unique_ptr<IClockTimer> timer)
    : m_timeSource{std::move(timeSource)}
    , m_timer{std::move(timer)} {
    m_timer->SetTimeout([this] { timeout(); });
}

TScheduleClock::~TScheduleClock() {
    // The timer's callback holds this, so it must not fire while the clock is being destroyed.
    m_timer->Stop();
}

void TScheduleClock::SetOnTimer(std::function<void()> onTimer) {
    m_onTimer = std::move(onTimer);
}

void TScheduleClock::SetEnabled(bool enabled) {
    // Starting an enabled clock again would mark the seconds begun since its last tick as handled,
    // and they would never play.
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
    tick(
        [&](qint64 second, qint64) {
            if (handleSecond)
                handleSecond(TDueSecondPlanner::TimeOfDay(second));
        },
        {});
}

void TScheduleClock::Tick(const TIniFile& ini, QChar separator,
                          const std::function<void(const QString& path)>& playFile) {
    Tick([&](const QTime& second) {
        ScheduleStore::PlaySection(ini, TimeText::FormatTimeText(second, separator), playFile);
    });
}

namespace {

//! The time of day a section name stands for when it is a time text with
//! separator (the only sections the clock ever matches); invalid otherwise.
QTime sectionTime(const QString& name, QChar separator) {
    // The separator is quoted so that it is matched as plain text, even where the format gives
    // that character a meaning.
    const QTime time =
        QTime::fromString(name, u"HH'"_qs + separator + u"'mm'"_qs + separator + u"'ss"_qs);
    // Formatting the time back must give the same name; a name that parses but is spelt otherwise
    // is never looked up by the clock.
    if (!time.isValid() ||
        QString::compare(TimeText::FormatTimeText(time, separator), name, Qt::CaseInsensitive) != 0)
        return {};
    return time;
}

QDateTime momentOf(qint64 second) {
    return QDateTime(TDueSecondPlanner::DateOf(second), TDueSecondPlanner::TimeOfDay(second));
}

void reportMissed(const TIniFile& ini, const TScheduleRules* rules, QChar separator, qint64 first,
                  qint64 last, const TScheduleClock::MissDue& missed) {
    constexpr qint64 SecondsPerDay = 24 * 60 * 60;
    const qint64 limit = TScheduleClock::MissedDaysLimit * SecondsPerDay;
    // Both ends belong to the range, hence the + 1. With 7 days the limit is 604800 seconds, and a
    // longer range keeps its newest 604800.
    if (last - first + 1 > limit) {
        qCInfo(lcSchedule).noquote()
            << "Entries missed more than" << TScheduleClock::MissedDaysLimit
            << "days ago are not reported";
        first = last - limit + 1;
    }
    const QList<TIniFile::Section> sections = ini.ReadAll();
    // Without rules the map is empty, and value() below then gives the default rule, which plays
    // every day.
    const QHash<QString, ScheduleRule> ruleOf =
        rules ? rules->ReadAll() : QHash<QString, ScheduleRule>();
    QList<std::pair<qint64, ScheduleEntry>> found;
    for (const TIniFile::Section& section : sections) {
        const QTime time = sectionTime(section.name, separator);
        if (!time.isValid())
            continue;
        const QDate lastDay = TDueSecondPlanner::DateOf(last);
        // The range may cross midnight, so the time is tried on each day it touches: from Monday
        // 23:00:00 to Tuesday 06:00:00, a section for 05:00:00 counts on Tuesday only.
        for (QDate day = TDueSecondPlanner::DateOf(first); day <= lastDay; day = day.addDays(1)) {
            const qint64 second = TDueSecondPlanner::SecondOf(day, time);
            if (second < first || second > last)
                continue;
            for (qsizetype i = 0; i < section.keys.size(); ++i) {
                if (ruleOf.value(TScheduleRules::Key(section.name, section.keys[i])).PlaysOn(day))
                    found.append({second, ScheduleEntry::Make(section.name, section.values[i],
                                                              section.keys[i])});
            }
        }
    }
    // The entries were found section by section; sorting puts them in order of time, and a stable
    // sort keeps those of one second in file order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [second, entry] : found)
        missed(entry, momentOf(second));
}

} // namespace

void TScheduleClock::Tick(const TIniFile& ini, const TScheduleRules* rules, QChar separator,
                          const PlayDue& play, const MissDue& missed) {
    tick(
        [&](qint64 second, qint64 now) {
            const QDateTime due = momentOf(second);
            // In a tick at 10:00:07 that catches up from 10:00:05, the entries of :05 and :06 are
            // late, those of :07 are not.
            const bool late = second < now;
            ScheduleStore::PlaySection(
                ini, rules,
                TimeText::FormatTimeText(TDueSecondPlanner::TimeOfDay(second), separator),
                TDueSecondPlanner::DateOf(second),
                [&](const ScheduleEntry& entry) { play(entry, due, late); });
        },
        [&](qint64 first, qint64 last) {
            if (missed)
                reportMissed(ini, rules, separator, first, last, missed);
        });
}

void TScheduleClock::tick(const std::function<void(qint64 second, qint64 now)>& handle,
                          const std::function<void(qint64 first, qint64 last)>& skipped) {
    // Keeps the timer quiet while the handlers run, even if one of them runs an event loop of its
    // own.
    m_timer->Stop();
    const qint64 now = TDueSecondPlanner::LocalSecond(m_timeSource->Now());
    // Take moves the planner on before any handler runs, so seconds left over by an exception are
    // not handed out again by the next tick.
    const QList<qint64> due = m_planner.Take(now);
    try {
        const auto [first, last] = m_planner.Skipped();
        if (skipped && first <= last)
            skipped(first, last);
        for (const qint64 second : due)
            handle(second, now);
    } catch (...) {
        // The single-shot timer must be armed here too, or one failed entry would stop an enabled
        // clock for good.
        if (m_enabled)
            arm();
        throw;
    }
    if (m_enabled)
        arm();
}

bool TScheduleClock::Armed() const {
    return m_timer->IsActive();
}

void TScheduleClock::timeout() {
    if (!m_enabled)
        return;
    // Without a handler an empty tick still takes the due seconds, so they do not pile up for a
    // later one.
    if (m_onTimer)
        m_onTimer();
    else
        Tick({});
    // Catches a handler that returned without calling Tick, which would have armed the timer.
    if (m_enabled && !m_timer->IsActive())
        arm();
}

void TScheduleClock::arm() {
    // Waits for the rest of the current second plus TickDelay: at 250 ms into it, 1000 - 250 + 10
    // = 760 ms. The time is read afresh, so the time the handlers took is already counted.
    const int msec = m_timeSource->Now().time().msec();
    m_timer->Start(1000 - msec + TickDelay);
}

} // namespace announcer
