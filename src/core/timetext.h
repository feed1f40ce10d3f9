// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

namespace announcer {

//! Regional time texts: the time text "HH:NN:SS" that names a schedule
//! section, the stamp "YYMMDD:HHMMNNSS" that names an entry, and the parser
//! that reads a time text back. Every ":" stands for the regional separator.
namespace TimeText {

//! The time separator of the locale's time format; ":" when it has none.
[[nodiscard]] QChar timeSeparator(const QLocale& locale = QLocale::system());

//! "HH:NN:SS": 24-hour clock, two digits each, fractions dropped, no AM/PM.
[[nodiscard]] QString formatTimeText(const QTime& time, QChar separator);

//! "YYMMDD:HHMMNNSS": year modulo 100, month, day, separator, hour, minute,
//! the same minute again, second. Always 15 characters.
[[nodiscard]] QString formatStamp(const QDateTime& moment, QChar separator);

//! Parses a time of day: "08:30:00", "8:30:00", "8:30", with the locale's AM
//! or PM marker after it (or before it, where the locale writes it first).
//! Throws EConvertError naming the text for anything else, trailing
//! characters included, and for an hour above 23 or a minute or second above 59.
[[nodiscard]] QTime strToTime(const QString& text, QChar separator,
                              const QLocale& locale = QLocale::system());

//! A time of day as staff type it into the time picker: "22:00" and "9:05"
//! (seconds 0), "22:00:00" and "9:05:07", "220000" and "2200"; the
//! separator is ":", its full-width form "：" or the regional separator.
//! Minutes and seconds have two digits each. Invalid for anything else.
[[nodiscard]] QTime parseTypedTime(QStringView text, QChar separator);

} // namespace TimeText

} // namespace announcer
