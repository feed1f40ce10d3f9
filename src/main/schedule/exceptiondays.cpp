// SPDX-License-Identifier: GPL-3.0-or-later
#include "exceptiondays.h"

namespace announcer {

ExceptionDays ExceptionDays::FromEntries(const QStringList& keys, const QStringList& values) {
    QList<ExceptionDay> days;
    for (qsizetype i = 0; i < keys.size() && i < values.size(); ++i) {
        if (std::optional<ExceptionDay> day = ExceptionDay::FromEntry(keys[i], values[i]))
            days.append(std::move(*day));
    }
    return ExceptionDays(std::move(days));
}

ExceptionDays::Plan ExceptionDays::PlanOf(const QDate& date) const {
    Plan plan;
    plan.dayOfWeek = date.dayOfWeek();
    for (const ExceptionDay& day : m_days) {
        if (day.Covers(date) && (!plan.day || day.Length() <= plan.day->Length()))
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
