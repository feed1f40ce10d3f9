// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "readingsegment.h"

#include <QString>
#include <QStringView>

#include <memory>

namespace announcer {

class ReadingLexicon;
class UserLexicon;

//! The reading front end: what the voices say for a text typed in Chinese.
//! Numbers, times, money and dates are read as an announcer says them,
//! each Chinese word with its reading from the lexicons (the user's own
//! first), 一 and 不 with the tone they take before the next syllable; Latin
//! letters and English words go to the English voice. The third tone before
//! another is left to the Mandarin voice, which changes it itself.
//!
//! Text is data: the segments hold nothing but syllables, words, letter
//! names and pause marks; every other character becomes a pause or is
//! dropped.
class ReadingFrontEnd {
public:
    //! A front end over the built-in lexicon (null: none, every Chinese
    //! character is then passed on as itself) and the user's (null: none).
    ReadingFrontEnd(std::shared_ptr<const ReadingLexicon> lexicon,
                    std::shared_ptr<const UserLexicon> user);
    //! The front end for the data folder: the installed built-in lexicon and
    //! the folder's "reading.ini", read again when it changed. Cheap to call
    //! for every preview and save.
    [[nodiscard]] static ReadingFrontEnd forDataFolder(const QString& dataFolder);

    [[nodiscard]] ReadingSegments read(QStringView text) const;

    //! The segments on one line, as "announcer --reading" prints them: the
    //! Chinese syllables separated by spaces, each English stretch as
    //! "[en: …]", without the pause marks.
    [[nodiscard]] static QString displayLine(const ReadingSegments& segments);

private:
    std::shared_ptr<const ReadingLexicon> m_lexicon;
    std::shared_ptr<const UserLexicon> m_user;
};

} // namespace announcer
