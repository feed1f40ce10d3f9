// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace announcer {

//! A stretch of a text read by one voice.
struct ReadingSegment {
    enum class Language { Chinese, English };

    Language language = Language::Chinese;
    //! What the voice is given, plain text only. Chinese: pinyin syllables
    //! with tone numbers ("huan1 ying2"), separated by spaces, a "," or "."
    //! after a syllable where the text pauses, and a Chinese character that
    //! no lexicon knows as itself. English: words and letter names ("V I P",
    //! "WiFi", "please"), with the same pause marks.
    QString text;

    friend bool operator==(const ReadingSegment&, const ReadingSegment&) = default;
};

using ReadingSegments = QList<ReadingSegment>;

} // namespace announcer
