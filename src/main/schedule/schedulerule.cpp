// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedulerule.h"

#include "schedulelog.h"

#include <QStringList>

namespace announcer {

namespace {

constexpr char16_t DayNames[7] = {u'一', u'二', u'三', u'四', u'五', u'六', u'日'};

bool hasDay(quint8 days, int dayOfWeek) {
    return (days >> (dayOfWeek - 1)) & 1;
}

} // namespace

bool ScheduleRule::PlaysOn(const QDate& day) const {
    if (paused || !day.isValid())
        return false;
    if (date.isValid())
        return day == date;
    return hasDay(days, day.dayOfWeek());
}

bool ScheduleRule::IsDone(const QDate& today) const {
    return date.isValid() && today > date;
}

bool ScheduleRule::IsDefault() const {
    return *this == ScheduleRule{};
}

QString ScheduleRule::Caption(const QDate& today) const {
    if (paused)
        return u"已暂停"_qs;
    if (date.isValid()) {
        QString text = date.year() == today.year()
                           ? u"%1月%2日"_qs.arg(date.month()).arg(date.day())
                           : u"%1年%2月%3日"_qs.arg(date.year()).arg(date.month()).arg(date.day());
        if (IsDone(today))
            text += u"（已过）"_qs;
        return text;
    }
    if (days == EveryDay)
        return u"每天"_qs;
    // A run of three or more days reads as a range ("周一至周五").
    QStringList parts;
    int d = 1;
    while (d <= 7) {
        if (!hasDay(days, d)) {
            ++d;
            continue;
        }
        int end = d;
        while (end < 7 && hasDay(days, end + 1))
            ++end;
        if (end - d >= 2) {
            parts << u"周"_qs + QChar(DayNames[d - 1]) + u"至周"_qs + QChar(DayNames[end - 1]);
        } else {
            for (int i = d; i <= end; ++i)
                parts << u"周"_qs + QChar(DayNames[i - 1]);
        }
        d = end + 1;
    }
    return parts.isEmpty() ? u"从不"_qs : parts.join(u'、');
}

QString ScheduleRule::ToText() const {
    QStringList parts;
    if (date.isValid()) {
        parts << u"date:"_qs + date.toString(Qt::ISODate);
    } else if (days != EveryDay) {
        QString list;
        for (int d = 1; d <= 7; ++d) {
            if (hasDay(days, d))
                list += QChar(u'0' + d);
        }
        parts << u"days:"_qs + list;
    }
    if (paused)
        parts << u"paused"_qs;
    return parts.join(u';');
}

ScheduleRule ScheduleRule::FromText(const QString& text) {
    ScheduleRule rule;
    for (const QString& raw : text.split(u';', Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed();
        if (part.compare(u"paused"_qs, Qt::CaseInsensitive) == 0) {
            rule.paused = true;
        } else if (part.startsWith(u"days:"_qs, Qt::CaseInsensitive)) {
            quint8 days = 0;
            for (const QChar c : part.mid(5)) {
                if (c >= u'1' && c <= u'7')
                    days |= quint8(1u << (c.unicode() - u'1'));
            }
            if (days != 0)
                rule.days = days;
            else
                qCInfo(lcSchedule).noquote()
                    << "A rule without a valid day plays every day:" << part;
        } else if (part.startsWith(u"date:"_qs, Qt::CaseInsensitive)) {
            const QDate date = QDate::fromString(part.mid(5).trimmed(), Qt::ISODate);
            if (date.isValid())
                rule.date = date;
            else
                qCInfo(lcSchedule).noquote() << "A rule's date is not a date, passed over:" << part;
        } else if (!part.isEmpty()) {
            qCInfo(lcSchedule).noquote() << "Unknown part of a rule passed over:" << part;
        }
    }
    return rule;
}

} // namespace announcer
