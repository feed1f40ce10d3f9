// SPDX-License-Identifier: GPL-3.0-or-later
#include "readinglexicon.h"

#include "readinglog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstring>

namespace announcer {

namespace {

// Looks up readings directly in the bytes of a lexicon file, without unpacking it. open() maps a
// file and fromData() holds a byte array; both hand the bytes to adopt(), which checks the header
// and points the three tables into them. A lexicon exists for callers only after that succeeded,
// and does not change afterwards. character() searches the fixed-size character records, while
// wordsAt() searches the sorted word index for longer and longer pieces of the text.
quint16 u16At(const uchar* p) {
    return qFromLittleEndian<quint16>(p);
}
quint32 u32At(const uchar* p) {
    return qFromLittleEndian<quint32>(p);
}

} // namespace

// Defined here because the header only declares QFile, and destroying the unique_ptr needs the
// complete type.
ReadingLexicon::~ReadingLexicon() = default;

QString ReadingLexicon::installedPath() {
    const QString folder = QCoreApplication::applicationDirPath();
    const QString beside = folder + u"/announcer-reading.lexicon"_qs;
    const QString shared = folder + u"/../share/announcer/announcer-reading.lexicon"_qs;
    // With neither file there, the path beside the program is returned, so that is the one open()
    // names in the log. From /usr/bin the shared path becomes
    // /usr/share/announcer/announcer-reading.lexicon.
    return QFile::exists(beside) || !QFile::exists(shared) ? beside : QDir::cleanPath(shared);
}

std::shared_ptr<const ReadingLexicon> ReadingLexicon::installed() {
    // Opened once per process. A failure is kept as well: null is then returned until the program
    // starts again.
    static const std::shared_ptr<const ReadingLexicon> lexicon = open(installedPath());
    return lexicon;
}

std::shared_ptr<const ReadingLexicon> ReadingLexicon::open(const QString& path) {
    std::shared_ptr<ReadingLexicon> lexicon(new ReadingLexicon);
    // The QFile stays a member because the mapping lasts only as long as it does.
    lexicon->m_file = std::make_unique<QFile>(path);
    if (!lexicon->m_file->open(QIODevice::ReadOnly)) {
        qCInfo(lcReading, "No reading lexicon at %s: %s", qUtf8Printable(path),
               qUtf8Printable(lexicon->m_file->errorString()));
        return nullptr;
    }
    const qint64 size = lexicon->m_file->size();
    const uchar* data = size > 0 ? lexicon->m_file->map(0, size) : nullptr;
    if (data == nullptr || !lexicon->adopt(data, size)) {
        qCInfo(lcReading, "The reading lexicon %s is not one this program reads",
               qUtf8Printable(path));
        return nullptr;
    }
    return lexicon;
}

std::shared_ptr<const ReadingLexicon> ReadingLexicon::fromData(QByteArray data) {
    std::shared_ptr<ReadingLexicon> lexicon(new ReadingLexicon);
    // Stored before adopt(), as the table pointers lead into this very buffer.
    lexicon->m_data = std::move(data);
    if (!lexicon->adopt(reinterpret_cast<const uchar*>(lexicon->m_data.constData()),
                        lexicon->m_data.size()))
        return nullptr;
    return lexicon;
}

// Takes the bytes without copying, so they have to outlive the object's use. On false the counts
// may already be set, and the callers throw the object away.
bool ReadingLexicon::adopt(const uchar* data, qint64 size) {
    // The size is tested first, so that no header field is read from too short a buffer.
    if (size < HeaderBytes || std::memcmp(data, Magic, 4) != 0 || u32At(data + 4) != Version)
        return false;
    m_charCount = u32At(data + 8);
    m_wordCount = u32At(data + 12);
    m_poolBytes = u32At(data + 16);
    m_maxUnits = u32At(data + 20);
    // Summed in 64 bits, as the 32-bit counts could wrap. Two characters and one word with a pool
    // of 12 bytes need 24 + 16 + 4 + 12 = 56 bytes, and the size has to match exactly.
    const qint64 expected =
        HeaderBytes + qint64(m_charCount) * 8 + qint64(m_wordCount) * 4 + qint64(m_poolBytes);
    // The limit on the word length also bounds the number of searches wordsAt() makes for one
    // position.
    if (expected != size || m_maxUnits > 64)
        return false;
    m_chars = data + HeaderBytes;
    m_index = m_chars + qint64(m_charCount) * 8;
    m_pool = m_index + qint64(m_wordCount) * 4;
    return true;
}

// A binary search in [low, high), which relies on the records being sorted by code point. The
// syllable code lies 4 bytes into the 8-byte record.
std::optional<PinyinSyllable> ReadingLexicon::character(char32_t c) const {
    quint32 low = 0;
    quint32 high = m_charCount;
    while (low < high) {
        const quint32 mid = low + (high - low) / 2;
        const quint32 at = u32At(m_chars + qint64(mid) * 8);
        if (at < c)
            low = mid + 1;
        else if (at > c)
            high = mid;
        else
            return PinyinSyllable::fromCode(u16At(m_chars + qint64(mid) * 8 + 4));
    }
    return std::nullopt;
}

// Negative, zero or positive as the index-th word sorts before, as or after key.
int ReadingLexicon::compareWord(quint32 index, QStringView key) const {
    const quint32 offset = u32At(m_index + qint64(index) * 4);
    if (offset + 4 > m_poolBytes)
        return 1;
    const uchar* entry = m_pool + offset;
    const quint32 units = u16At(entry);
    if (offset + 4 + qint64(units) * 2 > m_poolBytes)
        return 1;
    const uchar* text = entry + 4;
    const qsizetype common = std::min<qsizetype>(units, key.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t a = u16At(text + i * 2);
        const char16_t b = key[i].unicode();
        if (a != b)
            return a < b ? -1 : 1;
    }
    // Equal so far, so the shorter one sorts first: a word of 2 units comes before a key of 3 that
    // begins with it. wordsAt() depends on this order.
    return int(units) - int(key.size());
}

std::optional<ReadingLexicon::Word> ReadingLexicon::word(quint32 index) const {
    const quint32 offset = u32At(m_index + qint64(index) * 4);
    if (offset + 4 > m_poolBytes)
        return std::nullopt;
    const uchar* entry = m_pool + offset;
    const int units = u16At(entry);
    // The syllable count is stored apart from the length, since a character outside the BMP takes
    // two units but has one syllable.
    const int count = entry[2];
    if (offset + 4 + qint64(units + count) * 2 > m_poolBytes)
        return std::nullopt;
    Word word;
    word.units = units;
    word.preferred = (entry[3] & Preferred) != 0;
    // The codes follow the text: for a word of 2 units they start at byte 8 of the entry.
    const uchar* codes = entry + 4 + units * 2;
    for (int i = 0; i < count; ++i) {
        const std::optional<PinyinSyllable> syllable =
            PinyinSyllable::fromCode(u16At(codes + i * 2));
        // One invalid code drops the whole word, as the remaining syllables would no longer line
        // up with its characters.
        if (!syllable)
            return std::nullopt;
        word.syllables.append(*syllable);
    }
    return word;
}

QVarLengthArray<ReadingLexicon::Word, 4> ReadingLexicon::wordsAt(QStringView text,
                                                                 qsizetype from) const {
    QVarLengthArray<Word, 4> found;
    const qsizetype longest = std::min<qsizetype>(m_maxUnits, text.size() - from);
    // Single characters are left to character().
    for (qsizetype length = 2; length <= longest; ++length) {
        const QStringView key = text.mid(from, length);
        // The first word that does not sort before key.
        quint32 low = 0;
        quint32 high = m_wordCount;
        while (low < high) {
            const quint32 mid = low + (high - low) / 2;
            if (compareWord(mid, key) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        if (low == m_wordCount || !startsWith(low, key))
            break; // words sort right after their prefixes: no longer word either
        // The entry may only begin with key: for 一会儿 the search with 一会 can land on it without a
        // match, and the next length finds it.
        if (compareWord(low, key) == 0) {
            if (std::optional<Word> w = word(low))
                found.append(std::move(*w));
        }
    }
    return found;
}

// Unlike compareWord() this accepts words longer than key, which tells wordsAt() whether a longer
// piece can still match.
bool ReadingLexicon::startsWith(quint32 index, QStringView key) const {
    const quint32 offset = u32At(m_index + qint64(index) * 4);
    if (offset + 4 > m_poolBytes)
        return false;
    const uchar* entry = m_pool + offset;
    const qsizetype units = u16At(entry);
    if (units < key.size() || offset + 4 + units * 2 > m_poolBytes)
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (u16At(entry + 4 + i * 2) != key[i].unicode())
            return false;
    }
    return true;
}

} // namespace announcer
