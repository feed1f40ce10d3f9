// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace announcer {

//! Numbers in Chinese text as a Chinese announcer reads them, written out in
//! Chinese numerals: cardinals (with 两 where it is said: 两点, 两杯, 两百),
//! decimals, money, percentages, dates, times, ranges, ordinals, years and
//! codes read digit by digit (幺 for 1, as on the telephone).
namespace NumberReader {

struct Reading {
    //! How much of the text the number took (0: no number there).
    qsizetype length = 0;
    //! The number in Chinese characters, each read with its own fixed
    //! syllable (see syllableOf()).
    QString han;
    //! For each character of han: an 一 that changes its tone before the
    //! next syllable (a count: 一杯, 一百), as opposed to a digit said as it
    //! is (十一, 一号, 一点五).
    QList<bool> toneChanges;
};

//! The number that begins at position at of text: at a digit, or at "¥"
//! followed by one. Looks at the words around it (第, 密码, 号, 元...).
[[nodiscard]] Reading read(QStringView text, qsizetype at);

//! The fixed reading of a character read() writes, as "ling2"; empty for any
//! other character.
[[nodiscard]] QString syllableOf(QChar han);

} // namespace NumberReader

} // namespace announcer
