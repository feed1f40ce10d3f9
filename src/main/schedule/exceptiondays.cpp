// SPDX-License-Identifier: GPL-3.0-or-later
#include "exceptiondays.h"

namespace announcer {

// Builds the list of exception days from pairs of key and value, and settles how a date plays
// under it. The pairs keep their order, which planOf needs to decide between days of equal length;
// keys beyond the shorter list are ignored.
ExceptionDays ExceptionDays::fromEntries(const QStringList& keys, const QStringList& values) {
    QList<ExceptionDay> days;
    for (qsizetype i = 0; i < keys.size() && i < values.size(); ++i) {
        if (std::optional<ExceptionDay> day = ExceptionDay::fromEntry(keys[i], values[i]))
            days.append(std::move(*day));
    }
    return ExceptionDays(std::move(days));
}

ExceptionDays::Plan ExceptionDays::planOf(const QDate& date) const {
    Plan plan;
    plan.dayOfWeek = date.dayOfWeek();
    // plan.day points into m_days, so a Plan must not outlive this object or a change to its list.
    for (const ExceptionDay& day : m_days) {
        // "<=" lets the later of two equally long days win.
        if (day.covers(date) && (!plan.day || day.length() <= plan.day->length()))
            plan.day = &day;
    }
    if (plan.day) {
        plan.closed = plan.day->kind == ExceptionDay::Kind::Closed;
        if (!plan.closed)
            plan.dayOfWeek = plan.day->playsAs;
    }
    return plan;
}

} // namespace announcer
