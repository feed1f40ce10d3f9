// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduletexts.h"

#include <QCoreApplication>

namespace announcer {

// Turns dates and day numbers into translated caption text. Dates leave out the year when it
// equals today's: seen from 2026, 24 December 2026 has no year, 2 January 2027 has one. Day names
// come from one constant table, which both weekday functions index by Qt's day number.
QString ScheduleTexts::dateText(const QDate& date, const QDate& today) {
    return date.year() == today.year()
               ? QCoreApplication::translate("announcer::ScheduleTexts", "%1月%2日")
                     .arg(date.month())
                     .arg(date.day())
               : QCoreApplication::translate("announcer::ScheduleTexts", "%1年%2月%3日")
                     .arg(date.year())
                     .arg(date.month())
                     .arg(date.day());
}

namespace {

//! Each day's name and its character, Monday first.
struct DayNames {
    const char* weekday;
    const char* character;
};
// QT_TRANSLATE_NOOP only marks the texts for extraction; they are translated at each call, so a
// changed language takes effect. The order must stay Monday first.
constexpr DayNames Days[7] = {
    {QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "周一"),
     QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "一")},
    {QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "周二"),
     QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "二")},
    {QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "周三"),
     QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "三")},
    {QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "周四"),
     QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "四")},
    {QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "周五"),
     QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "五")},
    {QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "周六"),
     QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "六")},
    {QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "周日"),
     QT_TRANSLATE_NOOP("announcer::ScheduleTexts", "日")},
};

} // namespace

// dayOfWeek must be 1 to 7, as there is no range check: 1 reads Days[0], 7 reads Days[6].
QString ScheduleTexts::weekday(int dayOfWeek) {
    return QCoreApplication::translate("announcer::ScheduleTexts", Days[dayOfWeek - 1].weekday);
}

QString ScheduleTexts::dayName(int dayOfWeek) {
    return QCoreApplication::translate("announcer::ScheduleTexts", Days[dayOfWeek - 1].character);
}

} // namespace announcer
