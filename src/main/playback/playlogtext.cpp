// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlogtext.h"

#include <QTimeZone>

#include <array>
#include <cstring>

namespace announcer::PlayLogText {

namespace {

//! count decimal digits of text from `from`, or -1.
int digits(QByteArrayView text, qsizetype from, int count) {
    // The caller makes sure that from + count lies inside the text. No sign is accepted, so -1
    // cannot be mistaken for a value.
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[from + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Fills from the right and pads with zeros: 7 in two places gives "07". Digits beyond count are
// dropped.
void put(char* at, int value, int count) {
    for (int i = count - 1; i >= 0; --i, value /= 10)
        at[i] = char('0' + value % 10);
}

} // namespace

QString timeText(qint64 wall) {
    const QDate date = dateOf(wall);
    const int second = int(wall % SecondsPerDay);
    std::array<char, 19> text{};
    // The pattern supplies the separators; the calls below overwrite the digits only.
    std::memcpy(text.data(), "0000-00-00 00:00:00", text.size());
    put(&text[0], date.year(), 4);
    put(&text[5], date.month(), 2);
    put(&text[8], date.day(), 2);
    put(&text[11], second / 3600, 2);
    put(&text[14], second / 60 % 60, 2);
    put(&text[17], second % 60, 2);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::optional<qint64> parseTime(QByteArrayView text) {
    // The length is tested first, because the indexing here and in digits() relies on it.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    // Turns away readings that have the right shape but do not exist, such as 2023-02-29 or
    // 24:00:00.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 ||
        !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    // toJulianDay() is 64 bits wide and so is the sum; today's wall seconds are above 200 billion.
    return QDate(year, month, day).toJulianDay() * SecondsPerDay + hour * 3600 + minute * 60 +
           second;
}

std::optional<Fields> split(QByteArrayView line) {
    if (line.endsWith('\r'))
        line.chop(1);
    std::array<qsizetype, 3> tabs{};
    qsizetype from = 0;
    for (qsizetype& tab : tabs) {
        // Each search starts behind the tab found before. After a tab at the very end the length
        // is 0 and nothing is found.
        const void* found = std::memchr(line.data() + from, '\t', size_t(line.size() - from));
        if (!found)
            return std::nullopt;
        tab = static_cast<const char*>(found) - line.data();
        from = tab + 1;
    }
    // A fourth tab would mean a fifth field.
    if (std::memchr(line.data() + from, '\t', size_t(line.size() - from)))
        return std::nullopt;
    const auto wall = parseTime(line.first(tabs[0]));
    if (!wall)
        return std::nullopt;
    // The fields are views into the caller's bytes and are valid only as long as those are. With
    // tabs at 19, 26 and 30 the origin is 6 bytes from 20, the outcome 3 bytes from 27, and the
    // file starts at 31.
    return Fields{*wall, line.sliced(tabs[0] + 1, tabs[1] - tabs[0] - 1),
                  line.sliced(tabs[1] + 1, tabs[2] - tabs[1] - 1), line.sliced(tabs[2] + 1)};
}

QDateTime existingLocalTime(const QDateTime& time) {
    // Only a local time can fall in a gap and be invalid with a valid date and time.
    if (time.isValid() || !time.date().isValid() || !time.time().isValid())
        return time;
    // The wall-clock reading falls in a gap: find the transition that opened
    // it, where the reading jumps from at + before to at + after.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // Taken as if it were UTC, the reading becomes a plain count of seconds that can be compared
    // with a transition's moment plus an offset.
    const QDateTime reading(time.date(), time.time(), Qt::UTC);
    const qint64 wall = reading.toSecsSinceEpoch();
    for (const QTimeZone::OffsetData& transition :
         zone.transitions(reading.addDays(-2), reading.addDays(2))) {
        const qint64 at = transition.atUtc.toSecsSinceEpoch();
        const int before = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(at - 1, Qt::UTC));
        const int after = transition.offsetFromUtc;
        // From an offset of 3600 to 7200 the readings from at + 3600 up to, but not including, at
        // + 7200 are skipped. 02:30 lies at at + 5400 when the gap opens at 02:00.
        if (after > before && wall >= at + before && wall < at + after)
            return QDateTime::fromSecsSinceEpoch(at);
    }
    // A zone Qt knows no transitions of: the reading moved forward by the gap.
    const QDateTime moved = QDateTime::fromMSecsSinceEpoch(time.toMSecsSinceEpoch());
    return moved.isValid() ? moved : time;
}

} // namespace announcer::PlayLogText
