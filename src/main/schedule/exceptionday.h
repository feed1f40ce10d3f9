// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace announcer {

//! A day, or a run of days, on which the whole schedule plays otherwise than
//! its entries' rules say: closed (nothing plays: Spring Festival, a day the
//! café is shut), or played as another day of the week (a Monday holiday
//! that plays as a Sunday, a Saturday made a workday that plays as a Monday).
//! Stored as one key of the exception days' file: the dates as the key
//! ("2027-02-06" or "2027-02-06..2027-02-12"), the rest as the value
//! ("closed;note:春节", "as:7"); the note comes last and holds the rest of the
//! value as written.
struct ExceptionDay {
    enum class Kind { Closed, PlaysAs };

    QDate first;
    QDate last;
    Kind kind{Kind::Closed};
    //! The day of the week a PlaysAs day plays as: 1 Monday ... 7 Sunday.
    int playsAs{7};
    QString note;

    [[nodiscard]] bool covers(const QDate& day) const { return day >= first && day <= last; }
    //! The number of days it spans.
    [[nodiscard]] qint64 length() const { return first.daysTo(last) + 1; }

    [[nodiscard]] QString key() const;
    [[nodiscard]] QString value() const;
    //! The day a key and its value name; nothing (and a line in the schedule's
    //! log) for a key that names no dates, a range that ends before it begins,
    //! or a value of no known kind.
    [[nodiscard]] static std::optional<ExceptionDay> fromEntry(const QString& key,
                                                               const QString& value);

    //! "2月6日" or "2月6日至2月12日" (with the year when it is not today's).
    [[nodiscard]] QString datesText(const QDate& today) const;
    //! "休息日（不播放）" or "按周日播放".
    [[nodiscard]] QString kindText() const;

    friend bool operator==(const ExceptionDay&, const ExceptionDay&) = default;
};

} // namespace announcer
