#pragma once

#include <QDateTime>
#include <QList>
#include <QTime>

namespace announcer {

//! Decides which seconds of the wall clock a tick of the schedule clock
//! handles. Seconds are numbered on the local wall clock (LocalSecond).
//!
//! Every second after the start is handed out once, in order, by the first
//! tick that finds it begun; a late tick also takes the seconds it passed
//! over, at most catchUpLimit of them, the most recent ones: after a suspend,
//! a long stall or the clock set forward the older seconds are dropped. The
//! second in progress at the start is not handed out. After the clock is set
//! back the tick's own second is handed out, and the seconds after it come
//! again.
//! Call order: Start, then Take at every tick; Take before Start starts.
class TDueSecondPlanner {
public:
    explicit TDueSecondPlanner(int catchUpLimit);

    //! Starts at nowSecond: that second counts as handled.
    void Start(qint64 nowSecond);
    //! The seconds due at nowSecond, oldest first; each is handed out once.
    [[nodiscard]] QList<qint64> Take(qint64 nowSecond);

    //! The number of the wall-clock second that moment falls in, counted from
    //! the start of the moment's calendar (its date and time as they read).
    [[nodiscard]] static qint64 LocalSecond(const QDateTime& moment);
    //! The time of day of a second numbered by LocalSecond.
    [[nodiscard]] static QTime TimeOfDay(qint64 second);

private:
    int m_catchUpLimit{};
    qint64 m_last{0};
    bool m_started{false};
};

} // namespace announcer
