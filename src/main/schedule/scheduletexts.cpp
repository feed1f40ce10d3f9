// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduletexts.h"

namespace announcer {

QString ScheduleTexts::DateText(const QDate& date, const QDate& today) {
    return date.year() == today.year()
               ? u"%1月%2日"_qs.arg(date.month()).arg(date.day())
               : u"%1年%2月%3日"_qs.arg(date.year()).arg(date.month()).arg(date.day());
}

QChar ScheduleTexts::DayName(int dayOfWeek) {
    static constexpr char16_t Names[7] = {u'一', u'二', u'三', u'四', u'五', u'六', u'日'};
    return QChar(Names[dayOfWeek - 1]);
}

QString ScheduleTexts::Weekday(int dayOfWeek) {
    return u"周"_qs + DayName(dayOfWeek);
}

} // namespace announcer
