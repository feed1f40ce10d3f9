// SPDX-License-Identifier: GPL-3.0-or-later
#include "timetext.h"

#include "exception.h"

#include <QCoreApplication>

namespace announcer {

namespace TimeText {

namespace {

// Turns times into text and text back into times. Two parsers differ in how they fail: strToTime
// walks a position through small readers that advance it past what they accept and throws
// EConvertError, while parseTypedTime checks fixed digit positions and returns a null QTime. Both
// insist that the whole text is used up and range-check the fields before building the result.
QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

//! Reads one to two digits at pos; -1 when there is no digit.
int readNumber(const QString& text, qsizetype& pos) {
    int value = 0;
    int digits = 0;
    // Digits of other scripts also pass isDigit, but subtracting u'0' is right only for ASCII,
    // hence the limit of 128. A third digit stays unread for the caller to stumble on.
    while (pos < text.size() && digits < 2 && text[pos].isDigit() && text[pos].unicode() < 128) {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    return digits > 0 ? value : -1;
}

void skipBlanks(const QString& text, qsizetype& pos) {
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
}

enum class Marker { None, Am, Pm };

//! Reads an AM or PM marker at pos: the locale's own texts, or AM / PM.
Marker readMarker(const QString& text, qsizetype& pos, const QLocale& locale) {
    const QStringView rest = QStringView(text).mid(pos);
    const std::pair<QString, Marker> candidates[] = {{locale.amText(), Marker::Am},
                                                     {locale.pmText(), Marker::Pm},
                                                     {QStringLiteral("AM"), Marker::Am},
                                                     {QStringLiteral("PM"), Marker::Pm}};
    for (const auto& [marker, kind] : candidates) {
        // Every text starts with the empty string, so a locale without a marker text must be
        // skipped or it would match at once.
        if (!marker.isEmpty() && rest.startsWith(marker, Qt::CaseInsensitive)) {
            pos += marker.size();
            return kind;
        }
    }
    return Marker::None;
}

[[noreturn]] void invalidTime(const QString& text) {
    throw EConvertError(
        QCoreApplication::translate("announcer::TimeText", "“%1”不是有效的时间").arg(text));
}

} // namespace

QChar timeSeparator(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    qsizetype i = format.indexOf(u'h', 0, Qt::CaseInsensitive);
    if (i < 0)
        return u':';
    while (i < format.size() && (format[i] == u'h' || format[i] == u'H'))
        ++i;
    // The character after the hour letters counts only if it is punctuation: "HH.mm" gives ".". A
    // quote opens literal text in the format, so it falls back to ":" like a letter or blank.
    if (i < format.size() && !format[i].isLetterOrNumber() && !format[i].isSpace() &&
        format[i] != u'\'')
        return format[i];
    return u':';
}

QString formatTimeText(const QTime& time, QChar separator) {
    return twoDigits(time.hour()) + separator + twoDigits(time.minute()) + separator +
           twoDigits(time.second());
}

QString formatStamp(const QDateTime& moment, QChar separator) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    // The remainder keeps the last two digits of the year, padded: 2027 gives "27", 2005 gives
    // "05".
    return twoDigits(date.year() % 100) + twoDigits(date.month()) + twoDigits(date.day()) +
           separator + twoDigits(time.hour()) + twoDigits(time.minute()) +
           twoDigits(time.minute()) + twoDigits(time.second());
}

// Accepts one marker, before or after the numbers, with blanks around it. Blanks inside the
// numbers are refused.
QTime strToTime(const QString& text, QChar separator, const QLocale& locale) {
    qsizetype pos = 0;
    skipBlanks(text, pos);
    Marker marker = readMarker(text, pos, locale);
    if (marker != Marker::None)
        skipBlanks(text, pos);

    int fields[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        const int value = readNumber(text, pos);
        if (value < 0)
            invalidTime(text);
        fields[count++] = value;
        // A separator is consumed only while another field may follow, and then a number must
        // come: "9:" throws in the next round. After the third field it stays unread and fails the
        // end check.
        if (pos < text.size() && text[pos] == separator && count < 3)
            ++pos;
        else
            break;
    }
    // Seconds may be missing and stay 0, but an hour alone is refused.
    if (count < 2)
        invalidTime(text);

    skipBlanks(text, pos);
    // A marker found in front rules out a second one, which then remains as unread text and
    // throws.
    if (marker == Marker::None) {
        marker = readMarker(text, pos, locale);
        skipBlanks(text, pos);
    }
    if (pos != text.size())
        invalidTime(text);

    int hour = fields[0];
    if (marker != Marker::None) {
        if (hour > 12)
            invalidTime(text);
        // On the 12-hour clock 12 comes before 1: "12:30 AM" becomes 0:30, "12:30 PM" stays 12:30
        // and "1:30 PM" becomes 13:30.
        if (marker == Marker::Am && hour == 12)
            hour = 0;
        else if (marker == Marker::Pm && hour < 12)
            hour += 12;
    }
    if (hour > 23 || fields[1] > 59 || fields[2] > 59)
        invalidTime(text);
    return QTime(hour, fields[1], fields[2]);
}

// Stricter in form than strToTime: no markers, and minutes and seconds need exactly two digits, so
// "9:05" is accepted and "9:5" gives a null time. The ASCII and full-width colons work alongside
// the given separator.
QTime parseTypedTime(QStringView text, QChar separator) {
    text = text.trimmed();
    const auto digit = [&](qsizetype i) {
        return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
    };
    // Has no bounds check; callers must have confirmed with digit that the n characters are
    // digits.
    const auto value = [&](qsizetype i, qsizetype n) {
        int v = 0;
        for (qsizetype k = i; k < i + n; ++k)
            v = v * 10 + (text[k].unicode() - u'0');
        return v;
    };
    const auto isSeparator = [&](qsizetype i) {
        return i < text.size() && (text[i] == u':' || text[i] == u'\uff1a' || text[i] == separator);
    };
    int fields[3] = {0, 0, 0};
    int count = 0;
    qsizetype pos = 0;
    qsizetype hourDigits = 0;
    while (digit(hourDigits))
        ++hourDigits;
    // Only 4 or 6 digits split evenly into pairs: "0930" gives 9, 30, 0. Five digits fall to the
    // other branch and are rejected there for having more than two hour digits.
    if (hourDigits == text.size() && (hourDigits == 4 || hourDigits == 6)) {
        // Digits alone: HHMM or HHMMSS.
        for (qsizetype i = 0; i < hourDigits; i += 2)
            fields[count++] = value(i, 2);
    } else {
        if (hourDigits < 1 || hourDigits > 2)
            return {};
        fields[count++] = value(0, hourDigits);
        pos = hourDigits;
        // Takes a separator and two digits as one unit of three characters, or nothing. In
        // "12:30:" the last colon is therefore left at position 5 and the length check rejects the
        // text.
        while (count < 3 && isSeparator(pos) && digit(pos + 1) && digit(pos + 2)) {
            fields[count++] = value(pos + 1, 2);
            pos += 3;
        }
        if (count < 2 || pos != text.size())
            return {};
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        return {};
    return QTime(fields[0], fields[1], fields[2]);
}

} // namespace TimeText

} // namespace announcer
