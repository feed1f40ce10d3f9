// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace announcer {

//! The play log's text below the level of its lines: the time field and the
//! split of a line into its fields, read straight from the file's UTF-8
//! bytes (the viewer reads a year of lines this way).
//!
//! A line's time is a reading of the wall clock: it is kept as a wall
//! second, days since the Julian epoch times 86,400 plus the second of the
//! day, which orders as the texts do and needs no time zone.
namespace PlayLogText {

inline constexpr qint64 SecondsPerDay = 86'400;

[[nodiscard]] inline qint64 wallSecond(const QDate& date, const QTime& time) {
    return date.toJulianDay() * SecondsPerDay + time.msecsSinceStartOfDay() / 1000;
}
[[nodiscard]] inline QDate dateOf(qint64 wall) {
    return QDate::fromJulianDay(wall / SecondsPerDay);
}
//! "yyyy-MM-dd HH:mm:ss".
[[nodiscard]] QString timeText(qint64 wall);
//! The time field read back; nothing unless it is exactly
//! "yyyy-MM-dd HH:mm:ss" with a valid date and time of day.
[[nodiscard]] std::optional<qint64> parseTime(QByteArrayView text);

//! A line cut at its three tabs: time, origin, outcome, file.
struct Fields {
    qint64 wall{0};
    QByteArrayView origin;
    QByteArrayView outcome;
    QByteArrayView file;
};
//! line without its line break (a "\r" before it is dropped); nothing
//! when it has other than four fields or its time is none.
[[nodiscard]] std::optional<Fields> split(QByteArrayView line);

//! The moment a local date and time stand for. A time of day that the
//! change to summer time skips (02:30 where the clocks go from 02:00 to
//! 03:00) stands for the moment the clocks were put forward, the first that
//! exists after it; Qt gives such a time no moment at all.
[[nodiscard]] QDateTime existingLocalTime(const QDateTime& time);

} // namespace PlayLogText

} // namespace announcer
