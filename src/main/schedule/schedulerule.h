// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

namespace announcer {

//! When an entry of the schedule plays, beyond its time of day: on chosen days
//! of the week (every day by default), or on one date only, and not at all
//! while paused. An entry without a rule of its own has the default rule and
//! plays every day.
struct ScheduleRule {
    //! Monday is bit 0 ... Sunday bit 6 (Qt::DayOfWeek minus one).
    static constexpr quint8 EveryDay = 0x7F;
    static constexpr quint8 Workdays = 0x1F;
    static constexpr quint8 Weekend = 0x60;

    quint8 days{EveryDay};
    //! The one date the entry plays on; null for an entry that repeats.
    QDate date;
    bool paused{false};

    //! True when the entry plays on that date.
    [[nodiscard]] bool PlaysOn(const QDate& day) const;
    //! A one-off entry whose date has passed.
    [[nodiscard]] bool IsDone(const QDate& today) const;
    //! The rule every entry without one has: every day, not paused.
    [[nodiscard]] bool IsDefault() const;

    //! What the schedule list shows: "每天", "周一至周五", "周六、周日", "周一、周三",
    //! "12月24日" (with the year when it is not today's), "12月24日（已过）" once
    //! done, "已暂停" while paused.
    [[nodiscard]] QString Caption(const QDate& today) const;

    //! The stored form: "days:1234567", "date:2026-12-24", "paused", joined
    //! by ";". The default rule is the empty text.
    [[nodiscard]] QString ToText() const;
    //! Reads the stored form. Unknown or malformed parts are passed over (and
    //! logged), so a hand-edited rule never stops its entry from loading; a
    //! day list without a valid day reads as every day.
    [[nodiscard]] static ScheduleRule FromText(const QString& text);

    friend bool operator==(const ScheduleRule&, const ScheduleRule&) = default;
};

} // namespace announcer
