// SPDX-License-Identifier: GPL-3.0-or-later
// The time-text parser on arbitrary text, and the time texts and stamps made
// from arbitrary moments, under a few regional settings.
//
// Input: a locale byte, two bytes of time separator, five bytes of a moment
// (seconds of the day and days from 1 January 2000), then the text to parse
// as UTF-8.
//
// Checked: the parser returns a time of day to the second or raises
// EConvertError naming the text, nothing else; what it returns reads back
// from its own time text; a time text has 8 characters and reads back, a
// stamp has 15 with the minute twice. The same text typed into the time
// picker gives a time of day to the second or none, never anything else.

#include "exception.h"
#include "fuzzcheck.h"
#include "timetext.h"

#include <QDateTime>
#include <QLocale>

#include <cstddef>
#include <cstdint>

using namespace announcer;

namespace {

const QLocale& PickLocale(std::uint8_t byte) {
    // Separators ":" and ".", AM/PM markers after and before the time,
    // markers that are not Latin letters.
    static const QLocale locales[] = {
        QLocale::c(),         QLocale(u"en_US"_qs), QLocale(u"zh_CN"_qs), QLocale(u"ko_KR"_qs),
        QLocale(u"fi_FI"_qs), QLocale(u"de_DE"_qs), QLocale(u"ar_EG"_qs), QLocale(u"ja_JP"_qs),
        QLocale(u"zh_TW"_qs), QLocale(u"hi_IN"_qs),
    };
    return locales[byte % std::size(locales)];
}

//! A separator as TimeSeparator can give one: neither letter nor digit,
//! no blank and no quote; ":" otherwise.
QChar PickSeparator(char16_t unit) {
    const QChar c(unit);
    if (c.isLetterOrNumber() || c.isSpace() || c == u'\'' || c.isSurrogate())
        return u':';
    return c;
}

void CheckParse(const QString& text, QChar separator, const QLocale& locale) {
    QTime time;
    try {
        time = TimeText::strToTime(text, separator, locale);
    } catch (const EConvertError& e) {
        FUZZ_CHECK(e.message().contains(text), "the error does not name the text:" << e.message());
        return;
    }
    FUZZ_CHECK(time.isValid() && time.msec() == 0, text << time);
    const QString own = TimeText::formatTimeText(time, separator);
    FUZZ_CHECK(TimeText::strToTime(own, separator, locale) == time, text << own << time);
}

//! A typed time is a time of day to the second or none; what it gives reads
//! back from its own time text, and so does every time text.
void CheckTyped(const QString& text, QChar separator) {
    const QTime time = TimeText::parseTypedTime(text, separator);
    if (!time.isValid())
        return;
    FUZZ_CHECK(time.msec() == 0, text << time);
    const QString own = TimeText::formatTimeText(time, separator);
    FUZZ_CHECK(TimeText::parseTypedTime(own, separator) == time, text << own << time);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8)
        return 0;
    const QLocale& locale = PickLocale(data[0]);
    const QChar separator = PickSeparator(char16_t(data[1] | data[2] << 8));
    const int secondOfDay = int((data[3] | data[4] << 8 | (data[5] & 1) << 16) % 86400);
    const int days = int((data[6] | data[7] << 8) % 36525); // 2000 to 2099
    const QDateTime moment(QDate(2000, 1, 1).addDays(days),
                           QTime::fromMSecsSinceStartOfDay(secondOfDay * 1000 + data[5] % 250),
                           Qt::UTC);

    const QString timeText = TimeText::formatTimeText(moment.time(), separator);
    FUZZ_CHECK(timeText.size() == 8, timeText);
    FUZZ_CHECK(TimeText::strToTime(timeText, separator, locale) ==
                   QTime::fromMSecsSinceStartOfDay(secondOfDay * 1000),
               timeText << moment);
    const QString stamp = TimeText::formatStamp(moment, separator);
    FUZZ_CHECK(stamp.size() == 15 && stamp[6] == separator, stamp << moment);
    FUZZ_CHECK(stamp.mid(9, 2) == stamp.mid(11, 2), "the minute twice:" << stamp);

    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data) + 8, qsizetype(size - 8));
    CheckParse(text, separator, locale);
    CheckTyped(text, separator);
    FUZZ_CHECK(TimeText::parseTypedTime(timeText, separator) ==
                   QTime::fromMSecsSinceStartOfDay(secondOfDay * 1000),
               timeText);
    return 0;
}
