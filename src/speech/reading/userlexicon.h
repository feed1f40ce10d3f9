// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pinyinsyllable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace announcer {

//! The operator's own readings: "reading.ini" in the data folder, a plain
//! UTF-8 file of lines "word=reading" such as "星禾=xing1 he2". The word is
//! Chinese characters; the reading has one pinyin syllable per character,
//! with its tone as a number (1 to 5, 5 neutral; "v" or "ü" for ü) or as a
//! mark ("xīng hé"), separated by spaces or apostrophes. Empty lines, lines
//! beginning with "#" or ";" and section lines ("[...]") are skipped; a line
//! that is none of these and no valid entry is reported and skipped. Where a
//! word is given twice, the later line counts.
class UserLexicon {
public:
    static constexpr char16_t FileName[] = u"reading.ini";

    struct Problem {
        int line = 0; //!< from 1
        QString reason;
    };

    [[nodiscard]] static UserLexicon parse(const QByteArray& content);
    //! The lexicon in the folder's "reading.ini" (empty when there is none),
    //! read again only when the file changed since the last call; each
    //! skipped line is logged once per read.
    [[nodiscard]] static std::shared_ptr<const UserLexicon> forDataFolder(const QString& folder);

    //! The reading of word, or null.
    [[nodiscard]] const QList<PinyinSyllable>* find(QStringView word) const;
    [[nodiscard]] const QHash<QString, QList<PinyinSyllable>>& words() const { return m_words; }
    [[nodiscard]] const QList<Problem>& problems() const { return m_problems; }
    //! The longest word's length in UTF-16 units (0 when empty).
    [[nodiscard]] qsizetype longestWord() const { return m_longest; }

private:
    QHash<QString, QList<PinyinSyllable>> m_words;
    QList<Problem> m_problems;
    qsizetype m_longest = 0;
};

} // namespace announcer
