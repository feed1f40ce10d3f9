// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QTime>

#include <utility>

namespace announcer {

//! Decides which seconds of the wall clock a tick of the schedule clock
//! handles. Seconds are numbered on the local wall clock (LocalSecond).
//!
//! Every second after the start is handed out once, in order, by the first
//! tick that finds it begun; a late tick also takes the seconds it passed
//! over, at most catchUpLimit of them, the most recent ones: after a suspend,
//! a long stall or the clock set forward the older seconds are dropped (and
//! named by Skipped until the next Take). The
//! second in progress at the start is not handed out. After the clock is set
//! back the tick's own second is handed out, and the seconds after it come
//! again.
//! Call order: Start, then Take at every tick; Take before Start starts.
class DueSecondPlanner {
public:
    explicit DueSecondPlanner(int catchUpLimit);

    //! Starts at nowSecond: that second counts as handled.
    void start(qint64 nowSecond);
    //! The seconds due at nowSecond, oldest first; each is handed out once.
    [[nodiscard]] QList<qint64> take(qint64 nowSecond);
    //! The seconds the last Take dropped, first and last; first > last when
    //! it dropped none.
    [[nodiscard]] std::pair<qint64, qint64> skipped() const { return m_skipped; }

    //! The number of the wall-clock second that moment falls in, counted from
    //! the start of the moment's calendar (its date and time as they read).
    [[nodiscard]] static qint64 localSecond(const QDateTime& moment);
    //! The time of day of a second numbered by LocalSecond.
    [[nodiscard]] static QTime timeOfDay(qint64 second);
    //! The date of a second numbered by LocalSecond.
    [[nodiscard]] static QDate dateOf(qint64 second);
    //! The number LocalSecond gives the start of that second of that day.
    [[nodiscard]] static qint64 secondOf(const QDate& date, const QTime& time);

private:
    int m_catchUpLimit{};
    qint64 m_last{0};
    bool m_started{false};
    std::pair<qint64, qint64> m_skipped{1, 0};
};

} // namespace announcer
