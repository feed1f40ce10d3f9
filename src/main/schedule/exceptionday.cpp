// SPDX-License-Identifier: GPL-3.0-or-later
#include "exceptionday.h"

#include "schedulelog.h"
#include "scheduletexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace announcer {

namespace {

// Converts an exception day to the key and value it is stored under and back, and words it for the
// user. key and value write the form that fromEntry reads, so a change to one side needs the same
// change on the other. fromEntry checks the dates first, then cuts off the note, then reads the
// kind from what is left; without usable dates or a known kind it logs the entry and gives
// nothing.
constexpr QLatin1String RangeMark("..");
constexpr QLatin1String NotePrefix("note:");
QDate isoDate(QStringView text) {
    // Text that is no ISO date gives an invalid QDate, which fromEntry checks for.
    return QDate::fromString(text.trimmed().toString(), Qt::ISODate);
}

} // namespace

QString ExceptionDay::key() const {
    const QString start = first.toString(Qt::ISODate);
    // A single day is written without the range mark; fromEntry then takes the one date for both
    // ends.
    return first == last ? start : start + RangeMark + last.toString(Qt::ISODate);
}

QString ExceptionDay::value() const {
    QString text = kind == Kind::Closed ? u"closed"_qs : u"as:"_qs + QString::number(playsAs);
    if (!note.isEmpty())
        text += u';' + NotePrefix + note;
    return text;
}

std::optional<ExceptionDay> ExceptionDay::fromEntry(const QString& key, const QString& value) {
    ExceptionDay day;
    const qsizetype mark = key.indexOf(RangeMark);
    day.first = isoDate(mark < 0 ? QStringView(key) : QStringView(key).left(mark));
    // In "2027-02-06..2027-02-12" the mark is at 10, so the first date is the 10 characters before
    // it and the last starts at 12.
    day.last = mark < 0 ? day.first : isoDate(QStringView(key).sliced(mark + RangeMark.size()));
    // Validity is tested before the order, as comparing invalid dates would tell nothing. A range
    // whose two dates are equal is accepted.
    if (!day.first.isValid() || !day.last.isValid() || day.last < day.first) {
        qCInfo(lcSchedule).noquote()
            << "An exception day whose dates are none, passed over:" << key;
        return std::nullopt;
    }
    QStringView rest(value);
    // The note is cut off before the split at semicolons, so its own text is never read as a kind:
    // "as:1;note:a;closed" plays as Monday with the note "a;closed".
    const qsizetype note = rest.indexOf(NotePrefix, 0, Qt::CaseInsensitive);
    if (note >= 0) {
        day.note = rest.sliced(note + NotePrefix.size()).toString();
        rest = rest.left(note);
    }
    bool known = false;
    // Cutting the note leaves the semicolon before it at the end of rest; skipping empty parts
    // drops it.
    for (const QStringView raw : rest.split(u';', Qt::SkipEmptyParts)) {
        const QStringView part = raw.trimmed();
        if (part.compare(u"closed", Qt::CaseInsensitive) == 0) {
            // playsAs may still hold a day from an earlier part; it is reset after the loop, so
            // that "as:1;closed" compares equal to "closed".
            day.kind = Kind::Closed;
            known = true;
        } else if (part.startsWith(u"as:", Qt::CaseInsensitive)) {
            bool ok = false;
            const int dayOfWeek = part.sliced(3).trimmed().toInt(&ok);
            // A number outside 1 to 7, or no number, leaves known as it was: "as:8" alone gets the
            // whole entry refused below.
            if (ok && dayOfWeek >= 1 && dayOfWeek <= 7) {
                day.kind = Kind::PlaysAs;
                day.playsAs = dayOfWeek;
                known = true;
            }
        } else if (!part.isEmpty()) {
            qCInfo(lcSchedule).noquote()
                << "Unknown part of an exception day passed over:" << part.toString();
        }
    }
    if (!known) {
        qCInfo(lcSchedule).noquote()
            << "An exception day of no known kind, passed over:" << key << value;
        return std::nullopt;
    }
    // The last kind named decides; a closed day plays as no day.
    if (day.kind == Kind::Closed)
        day.playsAs = 7;
    return day;
}

QString ExceptionDay::datesText(const QDate& today) const {
    const QString start = ScheduleTexts::dateText(first, today);
    return first == last ? start
                         : QCoreApplication::translate("announcer::ExceptionDay", "%1至%2")
                               .arg(start, ScheduleTexts::dateText(last, today));
}

QString ExceptionDay::kindText() const {
    if (kind == Kind::Closed)
        return QCoreApplication::translate("announcer::ExceptionDay", "休息日（不播放）");
    return QCoreApplication::translate("announcer::ExceptionDay", "按%1播放")
        .arg(ScheduleTexts::weekday(playsAs));
}

} // namespace announcer
