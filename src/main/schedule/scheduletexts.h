// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

namespace announcer {

//! How the schedule's captions tell dates and days of the week.
namespace ScheduleTexts {

//! "12月24日", with the year when it is not today's ("2027年1月2日").
[[nodiscard]] QString dateText(const QDate& date, const QDate& today);
//! "周一" ... "周日" for 1 (Monday) to 7.
[[nodiscard]] QString weekday(int dayOfWeek);
//! The day's character: "一" ... "日".
[[nodiscard]] QString dayName(int dayOfWeek);

} // namespace ScheduleTexts

} // namespace announcer
