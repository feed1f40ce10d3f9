// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exceptiondays.h"

#include <QChar>
#include <QDateTime>
#include <QString>

#include <optional>

namespace announcer {

class ScheduleListModel;

//! What the schedule plays next, read from the schedule list's rows (which
//! mirror the file): the first second after now, over the next days, in
//! which an entry plays by its rule and the exception days and its file is
//! there; of several in that second the last row, which the others would be
//! cut by. A row whose time is not an exact time text never plays.
namespace NextAnnouncement {

//! How many days ahead, today included, are looked at.
constexpr int DaysAhead = 8;
//! How many rows' files one Find looks at, at most.
constexpr int FileLooks = 20000;

struct Found {
    int row{-1};
    QDateTime at;
};

[[nodiscard]] std::optional<Found> find(const ScheduleListModel& model, const QDateTime& now,
                                        const ExceptionDays& exceptions, QChar separator);

//! "下一条：22:00:00 营业结束 (今天)": the time, the file's name without its
//! extension, and the day ("今天", "明天", "后天", else "12月25日 周五");
//! "下一条：七天内没有要播放的条目" when nothing is found. On an exception day
//! a second line says how today plays ("今天：休息日（春节）").
[[nodiscard]] QString text(const ScheduleListModel& model, const std::optional<Found>& found,
                           const QDateTime& now, const ExceptionDays& exceptions);

} // namespace NextAnnouncement

} // namespace announcer
