// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exceptionday.h"

#include <QList>
#include <QStringList>

namespace announcer {

//! The schedule's exception days, as read from their file, and what a date
//! comes to under them. Where days overlap, the one that spans fewer days
//! decides (a single day within a closed week), and of two as long the one
//! later in the file.
class ExceptionDays {
public:
    //! How the schedule plays on a date.
    struct Plan {
        //! Nothing plays.
        bool closed{false};
        //! The day of the week the entries' rules are asked about.
        int dayOfWeek{0};
        //! The exception day that decides, null on an ordinary day.
        const ExceptionDay* day{nullptr};
    };

    ExceptionDays() = default;
    explicit ExceptionDays(QList<ExceptionDay> days)
        : m_days{std::move(days)} {}

    //! The days of the file's keys and values, in file order; keys that name
    //! no day are passed over (ExceptionDay::FromEntry).
    [[nodiscard]] static ExceptionDays fromEntries(const QStringList& keys,
                                                   const QStringList& values);

    [[nodiscard]] Plan planOf(const QDate& date) const;
    [[nodiscard]] const QList<ExceptionDay>& days() const noexcept { return m_days; }
    [[nodiscard]] bool isEmpty() const noexcept { return m_days.isEmpty(); }

    friend bool operator==(const ExceptionDays&, const ExceptionDays&) = default;

private:
    QList<ExceptionDay> m_days;
};

} // namespace announcer
