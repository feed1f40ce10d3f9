// SPDX-License-Identifier: GPL-3.0-or-later
#include "tduesecondplanner.h"

#include "schedulelog.h"

#include <algorithm>

namespace announcer {

namespace {
// Works out which wall-clock seconds a tick has to handle, and converts between dates and a
// running count of local seconds. Take() compares the tick's second with the last one handled and
// moves that mark forward, or back when the clock was set back.
constexpr qint64 SecondsPerDay = 24 * 60 * 60;
}

// At least 1, or the tick's own second would be left out.
TDueSecondPlanner::TDueSecondPlanner(int catchUpLimit)
    : m_catchUpLimit{std::max(1, catchUpLimit)} {}

void TDueSecondPlanner::Start(qint64 nowSecond) {
    m_last = nowSecond;
    m_started = true;
}

QList<qint64> TDueSecondPlanner::Take(qint64 nowSecond) {
    m_skipped = {1, 0};
    if (!m_started) {
        Start(nowSecond);
        return {};
    }
    if (nowSecond < m_last) {
        // The clock was set back: the tick's own second is due like any
        // other, and the seconds after it come again.
        qCInfo(lcSchedule).noquote()
            << "The clock went back from" << TimeOfDay(m_last).toString(u"HH:mm:ss"_qs) << "to"
            << TimeOfDay(nowSecond).toString(u"HH:mm:ss"_qs) << "- the seconds after it come again";
        m_last = nowSecond;
        return {nowSecond};
    }
    QList<qint64> due;
    // With a limit of 5 and 100 handled last, a tick at 103 gives 101 to 103; one at 110 gives 106
    // to 110 and skips 101 to 105. A second tick within 100 gives nothing.
    const qint64 first = std::max(m_last + 1, nowSecond - m_catchUpLimit + 1);
    if (first > m_last + 1) {
        m_skipped = {m_last + 1, first - 1};
        qCInfo(lcSchedule).noquote() << "Skipped" << first - m_last - 1 << "seconds, from"
                                     << TimeOfDay(m_last + 1).toString(u"HH:mm:ss"_qs) << "to"
                                     << TimeOfDay(first - 1).toString(u"HH:mm:ss"_qs)
                                     << "- the clock came too late to play them";
    }
    for (qint64 s = first; s <= nowSecond; ++s)
        due.append(s);
    m_last = nowSecond;
    return due;
}

qint64 TDueSecondPlanner::LocalSecond(const QDateTime& moment) {
    return moment.date().toJulianDay() * SecondsPerDay +
           moment.time().msecsSinceStartOfDay() / 1000;
}

QTime TDueSecondPlanner::TimeOfDay(qint64 second) {
    // The remainder of a negative number is negative in C++; adding a day mends that: -1 becomes
    // 86399, 23:59:59.
    const qint64 ofDay = ((second % SecondsPerDay) + SecondsPerDay) % SecondsPerDay;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ofDay * 1000));
}

QDate TDueSecondPlanner::DateOf(qint64 second) {
    // Rounds down for negative seconds too: -1 and -86400 both fall on day -1.
    return QDate::fromJulianDay(second >= 0 ? second / SecondsPerDay
                                            : (second - SecondsPerDay + 1) / SecondsPerDay);
}

qint64 TDueSecondPlanner::SecondOf(const QDate& date, const QTime& time) {
    return date.toJulianDay() * SecondsPerDay + time.msecsSinceStartOfDay() / 1000;
}

} // namespace announcer
