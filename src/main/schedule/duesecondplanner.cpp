// SPDX-License-Identifier: GPL-3.0-or-later
#include "duesecondplanner.h"

#include "schedulelog.h"

#include <algorithm>

namespace announcer {

namespace {
// Works out from the number of the current second which seconds are still to be handled,
// remembering the last one handled between ticks. take has three cases: not yet started, clock set
// back, and clock moved on or unchanged. The static functions turn dates and times into second
// numbers and back: a number is the Julian day times the seconds of a day plus the second of the
// day, so consecutive seconds differ by one across midnight too.
constexpr qint64 SecondsPerDay = 24 * 60 * 60;
}

// At least 1: with a limit of 0, first in take would lie after nowSecond and no second would ever
// come due on a normal tick.
DueSecondPlanner::DueSecondPlanner(int catchUpLimit)
    : m_catchUpLimit{std::max(1, catchUpLimit)} {}

void DueSecondPlanner::start(qint64 nowSecond) {
    m_last = nowSecond;
    m_started = true;
}

QList<qint64> DueSecondPlanner::take(qint64 nowSecond) {
    m_skipped = {1, 0};
    if (!m_started) {
        start(nowSecond);
        return {};
    }
    if (nowSecond < m_last) {
        // The clock was set back: the tick's own second is due like any
        // other, and the seconds after it come again.
        qCInfo(lcSchedule).noquote()
            << "The clock went back from" << timeOfDay(m_last).toString(u"HH:mm:ss"_qs) << "to"
            << timeOfDay(nowSecond).toString(u"HH:mm:ss"_qs) << "- the seconds after it come again";
        m_last = nowSecond;
        return {nowSecond};
    }
    QList<qint64> due;
    // With m_last 100, nowSecond 110 and a limit of 3, first is 108: 101 to 107 are skipped and
    // 108 to 110 are due. A second tick within the same second gets first = nowSecond + 1, so the
    // loop adds nothing.
    const qint64 first = std::max(m_last + 1, nowSecond - m_catchUpLimit + 1);
    if (first > m_last + 1) {
        m_skipped = {m_last + 1, first - 1};
        qCInfo(lcSchedule).noquote() << "Skipped" << first - m_last - 1 << "seconds, from"
                                     << timeOfDay(m_last + 1).toString(u"HH:mm:ss"_qs) << "to"
                                     << timeOfDay(first - 1).toString(u"HH:mm:ss"_qs)
                                     << "- the clock came too late to play them";
    }
    for (qint64 s = first; s <= nowSecond; ++s)
        due.append(s);
    m_last = nowSecond;
    return due;
}

qint64 DueSecondPlanner::localSecond(const QDateTime& moment) {
    // The zone offset plays no part, so the end of summer time makes the number fall by an hour,
    // which take handles as a clock set back.
    return moment.date().toJulianDay() * SecondsPerDay +
           moment.time().msecsSinceStartOfDay() / 1000;
}

QTime DueSecondPlanner::timeOfDay(qint64 second) {
    // % keeps the sign of a negative number; adding a day and taking the rest again brings it into
    // range: -1 becomes 86399, which is 23:59:59.
    const qint64 ofDay = ((second % SecondsPerDay) + SecondsPerDay) % SecondsPerDay;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ofDay * 1000));
}

QDate DueSecondPlanner::dateOf(qint64 second) {
    // Integer division rounds towards zero, so negative numbers are shifted first to round down:
    // -1 gives day -1, not day 0.
    return QDate::fromJulianDay(second >= 0 ? second / SecondsPerDay
                                            : (second - SecondsPerDay + 1) / SecondsPerDay);
}

qint64 DueSecondPlanner::secondOf(const QDate& date, const QTime& time) {
    return date.toJulianDay() * SecondsPerDay + time.msecsSinceStartOfDay() / 1000;
}

} // namespace announcer
