// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedulerule.h"

#include "schedulelog.h"
#include "scheduletexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace announcer {

namespace {

// Decides on which days a rule lets its entry play, words the rule for the list and converts it to
// and from its stored text. One precedence runs through playsOn(), Caption() and mark(): a pause
// outranks a one-off date, which outranks a date range and weekdays. fromText() starts from the
// default rule and overwrites a field only with a valid value, so a bad part leaves that field as
// it was. Weekdays are numbered 1 to 7 and shifted down by one to find their bit, so callers of
// hasDay() must stay within that range.
bool hasDay(quint8 days, int dayOfWeek) {
    return (days >> (dayOfWeek - 1)) & 1;
}

} // namespace

bool ScheduleRule::playsOn(const QDate& day) const {
    // A null date has day of week 0, which the other overload turns away.
    return playsOn(day, day.dayOfWeek());
}

bool ScheduleRule::playsOn(const QDate& day, int dayOfWeek) const {
    // The weekday is checked before hasDay(), where 0 would mean a shift by a negative count.
    if (paused || !day.isValid() || dayOfWeek < 1 || dayOfWeek > 7)
        return false;
    // A one-off date decides alone: neither the weekday passed in nor days is looked at.
    if (date.isValid())
        return day == date;
    // Both ends are included and a null end is skipped. From 20 to 27 December, the 20th and the
    // 27th pass and the 28th does not.
    if ((from.isValid() && day < from) || (until.isValid() && day > until))
        return false;
    return hasDay(days, dayOfWeek);
}

bool ScheduleRule::isDone(const QDate& today) const {
    // Strictly later, so the entry is not yet done on its last date. A pause makes no difference
    // here.
    if (date.isValid())
        return today > date;
    return until.isValid() && today > until;
}

bool ScheduleRule::isLimited() const {
    // Pause, chime, queue and count are left out, as they do not choose days.
    return date.isValid() || from.isValid() || until.isValid() || days != EveryDay;
}

bool ScheduleRule::isDefault() const {
    // Compares every field, so a rule that plays every day but with a chime is not the default.
    return *this == ScheduleRule{};
}

QString ScheduleRule::Caption(const QDate& today) const {
    // A pause hides the rest, including the dates and how the entry plays.
    if (paused)
        return QCoreApplication::translate("announcer::ScheduleRule", "已暂停");
    if (date.isValid()) {
        QString text = ScheduleTexts::dateText(date, today);
        if (isDone(today))
            text += QCoreApplication::translate("announcer::ScheduleRule", "（已过）");
        return text + howCaption();
    }
    QString text = daysCaption();
    if (from.isValid() && until.isValid())
        text = QCoreApplication::translate("announcer::ScheduleRule", "%1，%2至%3")
                   .arg(text, ScheduleTexts::dateText(from, today),
                        ScheduleTexts::dateText(until, today));
    else if (from.isValid())
        text = QCoreApplication::translate("announcer::ScheduleRule", "%1，%2起")
                   .arg(text, ScheduleTexts::dateText(from, today));
    else if (until.isValid())
        text = QCoreApplication::translate("announcer::ScheduleRule", "%1，至%2")
                   .arg(text, ScheduleTexts::dateText(until, today));
    if (isDone(today))
        text += QCoreApplication::translate("announcer::ScheduleRule", "（已过）");
    return text + howCaption();
}

QString ScheduleRule::howCaption() const {
    // Each piece brings its own leading comma, so the result can follow any caption and is empty
    // when there is nothing to tell.
    QString text;
    if (chime)
        text += QCoreApplication::translate("announcer::ScheduleRule", "，提示音");
    if (times > 1)
        text += QCoreApplication::translate("announcer::ScheduleRule", "，%1遍").arg(times);
    if (queue)
        text += QCoreApplication::translate("announcer::ScheduleRule", "，依次播放");
    return text;
}

QString ScheduleRule::mark() const {
    if (paused)
        return QCoreApplication::translate("announcer::ScheduleRule", "停");
    if (date.isValid())
        return QCoreApplication::translate("announcer::ScheduleRule", "次");
    // Comes before the weekdays, so a rule with both a range and chosen days shows the range's
    // mark.
    if (from.isValid() || until.isValid())
        return QCoreApplication::translate("announcer::ScheduleRule", "期");
    if (days != EveryDay)
        return QCoreApplication::translate("announcer::ScheduleRule", "周");
    return {};
}

QString ScheduleRule::daysCaption() const {
    if (days == EveryDay)
        return QCoreApplication::translate("announcer::ScheduleRule", "每天");
    // A run of three or more days reads as a range ("周一至周五").
    QStringList parts;
    int d = 1;
    while (d <= 7) {
        if (!hasDay(days, d)) {
            ++d;
            continue;
        }
        int end = d;
        // Stops at 7 so that no day 8 is asked for. Runs do not wrap round the week: Saturday,
        // Sunday and Monday read as Monday, then Saturday and Sunday.
        while (end < 7 && hasDay(days, end + 1))
            ++end;
        // For Monday to Wednesday and Saturday, d is 1 and end is 3, a difference of 2, so a range
        // is written; Saturday has d and end both 6 and is named by itself.
        if (end - d >= 2) {
            parts << QCoreApplication::translate("announcer::ScheduleRule", "%1至%2")
                         .arg(ScheduleTexts::weekday(d), ScheduleTexts::weekday(end));
        } else {
            for (int i = d; i <= end; ++i)
                parts << ScheduleTexts::weekday(i);
        }
        d = end + 1;
    }
    return parts.isEmpty()
               ? QCoreApplication::translate("announcer::ScheduleRule", "从不")
               : parts.join(QCoreApplication::translate("announcer::ScheduleRule", "、"));
}

QString ScheduleRule::toText() const {
    QStringList parts;
    // With a one-off date, neither days nor range is written, so they do not survive storing.
    // Without one, workdays from 2026-12-20 played twice give
    // "days:12345;from:2026-12-20;times:2".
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
    if (!date.isValid()) {
        if (from.isValid())
            parts << u"from:"_qs + from.toString(Qt::ISODate);
        if (until.isValid())
            parts << u"until:"_qs + until.toString(Qt::ISODate);
    }
    if (paused)
        parts << u"paused"_qs;
    if (chime)
        parts << u"chime"_qs;
    if (queue)
        parts << u"queue"_qs;
    if (times > 1)
        parts << u"times:"_qs + QString::number(times);
    return parts.join(u';');
}

namespace {

//! The date field a part of the stored form sets, or null.
QDate* datePart(ScheduleRule& rule, const QString& part) {
    const QString name = part.section(u':', 0, 0).trimmed();
    // Without a colon, section() returns the whole part as the name, so a bare "date" would
    // otherwise pass for a field.
    if (part.indexOf(u':') < 0)
        return nullptr;
    if (name.compare(u"date"_qs, Qt::CaseInsensitive) == 0)
        return &rule.date;
    if (name.compare(u"from"_qs, Qt::CaseInsensitive) == 0)
        return &rule.from;
    if (name.compare(u"until"_qs, Qt::CaseInsensitive) == 0)
        return &rule.until;
    return nullptr;
}

} // namespace

ScheduleRule ScheduleRule::fromText(const QString& text) {
    ScheduleRule rule;
    // An empty text has no parts, so the loop is skipped and the default rule is returned.
    for (const QString& raw : text.split(u';', Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed();
        if (part.compare(u"paused"_qs, Qt::CaseInsensitive) == 0) {
            rule.paused = true;
        } else if (part.compare(u"chime"_qs, Qt::CaseInsensitive) == 0) {
            rule.chime = true;
        } else if (part.compare(u"queue"_qs, Qt::CaseInsensitive) == 0) {
            rule.queue = true;
        } else if (part.startsWith(u"times:"_qs, Qt::CaseInsensitive)) {
            bool ok = false;
            const int times = part.mid(6).trimmed().toInt(&ok);
            // A count out of range is not clamped: "times:12" leaves the count as it was, not 10.
            if (ok && times >= 1 && times <= MaxTimes)
                rule.times = times;
            else
                qCInfo(lcSchedule).noquote()
                    << "A rule's count is not 1 to" << MaxTimes << "- it plays once:" << part;
        } else if (part.startsWith(u"days:"_qs, Qt::CaseInsensitive)) {
            quint8 days = 0;
            for (const QChar c : part.mid(5)) {
                // Other characters are skipped without a log entry and a repeated digit changes
                // nothing, so "1,3,8" sets bits 0 and 2.
                if (c >= u'1' && c <= u'7')
                    days |= quint8(1u << (c.unicode() - u'1'));
            }
            if (days != 0)
                rule.days = days;
            else
                qCInfo(lcSchedule).noquote()
                    << "A rule without a valid day plays every day:" << part;
        } else if (QDate* field = datePart(rule, part)) {
            const QDate date = QDate::fromString(part.section(u':', 1).trimmed(), Qt::ISODate);
            // A field keeps an earlier valid date when a later part for it is malformed; of
            // several valid ones the last counts.
            if (date.isValid())
                *field = date;
            else
                qCInfo(lcSchedule).noquote() << "A rule's date is not a date, passed over:" << part;
        } else if (!part.isEmpty()) {
            qCInfo(lcSchedule).noquote() << "Unknown part of a rule passed over:" << part;
        }
    }
    // A one-off date is the one day; a range means nothing beside it.
    if (rule.date.isValid())
        rule.from = rule.until = QDate();
    return rule;
}

} // namespace announcer
