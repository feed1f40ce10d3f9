// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pinyinsyllable.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <memory>
#include <optional>

class QFile;

namespace announcer {

//! The built-in lexicon: the reading of each Chinese character on its own
//! (its most common one) and of the words whose characters read otherwise, or
//! whose characters have more than one reading. Made at build time
//! (make_reading_lexicon) into one file that is used as it lies on disk.
//!
//! The file, all numbers little-endian: the magic "RDLX", then six 32-bit
//! numbers: the format's version, the number of characters, of words, the
//! size of the word pool in bytes and the longest word in UTF-16 units; the
//! characters, 8 bytes each (code point, syllable code, 0), by code point;
//! the words' offsets into the pool (32 bits each), in the order of their
//! UTF-16 texts; the pool, a word being its length in UTF-16 units (16 bits),
//! its number of syllables (8 bits) and flags (8 bits), its UTF-16 text and
//! its syllable codes (16 bits each, see PinyinSyllable::code()).
class ReadingLexicon {
public:
    static constexpr char Magic[4] = {'R', 'D', 'L', 'X'};
    static constexpr quint32 Version = 1;
    static constexpr int HeaderBytes = 24;
    //! Flag of a word from the café's own vocabulary, which wins over the
    //! general dictionary's where the two overlap.
    static constexpr quint8 Preferred = 1;

    struct Word {
        int units = 0; //!< its length in the text, in UTF-16 units
        bool preferred = false;
        QVarLengthArray<PinyinSyllable, 8> syllables;
    };

    //! The lexicon file that is installed with the program, opened on the
    //! first call; null (with a line in the log) when it is missing or bad.
    [[nodiscard]] static std::shared_ptr<const ReadingLexicon> installed();
    //! The lexicon in the file at path, mapped into memory; null (with a line
    //! in the log) when it cannot be read or is not a lexicon of this version.
    [[nodiscard]] static std::shared_ptr<const ReadingLexicon> open(const QString& path);
    //! The lexicon held in data; null when it is not a lexicon of this version.
    [[nodiscard]] static std::shared_ptr<const ReadingLexicon> fromData(QByteArray data);
    //! Where installed() looks: "announcer-reading.lexicon" in the program's
    //! folder, or where there is none, in share/announcer beside the
    //! program's bin/ (as the package installs it).
    [[nodiscard]] static QString installedPath();

    ~ReadingLexicon();
    ReadingLexicon(const ReadingLexicon&) = delete;
    ReadingLexicon& operator=(const ReadingLexicon&) = delete;

    //! The reading of c on its own; nothing for a character the lexicon lacks.
    [[nodiscard]] std::optional<PinyinSyllable> character(char32_t c) const;
    //! The words of two characters or more that text holds from position from
    //! on, shortest first.
    [[nodiscard]] QVarLengthArray<Word, 4> wordsAt(QStringView text, qsizetype from) const;
    [[nodiscard]] quint32 characterCount() const { return m_charCount; }
    [[nodiscard]] quint32 wordCount() const { return m_wordCount; }

private:
    ReadingLexicon() = default;
    bool adopt(const uchar* data, qint64 size);
    [[nodiscard]] int compareWord(quint32 index, QStringView key) const;
    [[nodiscard]] bool startsWith(quint32 index, QStringView key) const;
    [[nodiscard]] std::optional<Word> word(quint32 index) const;

    std::unique_ptr<QFile> m_file;
    QByteArray m_data;
    const uchar* m_chars = nullptr;
    const uchar* m_index = nullptr;
    const uchar* m_pool = nullptr;
    quint32 m_charCount = 0;
    quint32 m_wordCount = 0;
    quint32 m_poolBytes = 0;
    quint32 m_maxUnits = 0;
};

} // namespace announcer
