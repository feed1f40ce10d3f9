// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

namespace announcer {

//! When an entry of the schedule plays, beyond its time of day: on chosen days
//! of the week (every day by default), optionally only between two dates (a
//! promotion's week), or on one date only, and not at all while paused; and
//! how it plays: after the chime, several times over, and waiting its turn
//! instead of cutting what plays. An entry without a rule of its own has the
//! default rule: it plays every day, once, cutting what plays.
struct ScheduleRule {
    //! Monday is bit 0 ... Sunday bit 6 (Qt::DayOfWeek minus one).
    static constexpr quint8 EveryDay = 0x7F;
    static constexpr quint8 Workdays = 0x1F;
    static constexpr quint8 Weekend = 0x60;

    quint8 days{EveryDay};
    //! The one date the entry plays on; null for an entry that repeats.
    QDate date;
    //! The first and the last date a repeating entry plays on; a null date
    //! leaves that end open. Not used with a one-off date.
    QDate from;
    QDate until;
    bool paused{false};
    //! The chime plays first (when one is chosen in the settings).
    bool chime{false};
    //! Waits until what plays has ended instead of cutting it (依次播放).
    bool queue{false};
    //! How many times it plays, one after the other: 1 to MaxTimes.
    int times{1};
    static constexpr int MaxTimes = 10;

    //! True when the entry plays on that date.
    [[nodiscard]] bool playsOn(const QDate& day) const;
    //! True when the entry plays on that date taken as the day of the week
    //! dayOfWeek (1 Monday ... 7 Sunday): a day the schedule plays as a
    //! Sunday, say. Dates still count as themselves.
    [[nodiscard]] bool playsOn(const QDate& day, int dayOfWeek) const;
    //! A one-off entry whose date has passed, or a repeating one whose last
    //! date has.
    [[nodiscard]] bool isDone(const QDate& today) const;
    //! Limited to some days: days of the week, a date range or one date.
    [[nodiscard]] bool isLimited() const;
    //! The rule every entry without one has: every day, not paused.
    [[nodiscard]] bool isDefault() const;

    //! What the schedule list shows: "每天", "周一至周五", "周六、周日", "周一、周三",
    //! "12月24日" (with the year when it is not today's), "12月24日（已过）" once
    //! done, "已暂停" while paused; a range follows the days
    //! ("每天，12月20日至12月27日", "周六、周日，1月5日起", "每天，至12月27日（已过）"),
    //! and how it plays follows that ("每天，提示音，2遍，依次播放").
    [[nodiscard]] QString Caption(const QDate& today) const;
    //! A one-character mark of how the entry is limited, for the list's first
    //! column: "停" paused, "次" one date, "期" a date range, "周" some days of
    //! the week; empty for an entry that plays every day.
    [[nodiscard]] QString mark() const;

    //! The stored form: "days:1234567", "date:2026-12-24", "from:2026-12-20",
    //! "until:2026-12-27", "paused", "chime", "queue", "times:2", joined by
    //! ";". The default rule is the
    //! empty text. A later field joins as a part of its own ("name" or
    //! "name:value"), which a version that does not know it passes over.
    [[nodiscard]] QString toText() const;
    //! Reads the stored form. Unknown or malformed parts are passed over (and
    //! logged), so a hand-edited rule never stops its entry from loading; a
    //! day list without a valid day reads as every day.
    [[nodiscard]] static ScheduleRule fromText(const QString& text);

    friend bool operator==(const ScheduleRule&, const ScheduleRule&) = default;

private:
    [[nodiscard]] QString daysCaption() const;
    [[nodiscard]] QString howCaption() const;
};

} // namespace announcer
