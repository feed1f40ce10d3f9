// SPDX-License-Identifier: GPL-3.0-or-later
#include "userlexicon.h"

#include "hantext.h"
#include "readinglog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStringDecoder>

namespace announcer {

namespace {

// Reads the user's word list into a hash from word to syllables and shares one parsed copy between
// callers. entryProblem checks and converts a single entry, and parse stores the entries it
// accepts and records the others as problems with their line numbers. forDataFolder finds the
// file, calls parse and keeps the result until the path, time or size differs. A lexicon is handed
// out as a shared pointer to const, so a caller can go on using an old one after the cache has
// moved on.
constexpr qsizetype LongestWord = 32;

// Returns the reason an entry is refused, or nothing when it is good. The syllables are appended
// as they are parsed, so after a refusal the list may be partly filled and must not be used.
std::optional<QString> entryProblem(QStringView word, QStringView reading,
                                    QList<PinyinSyllable>& syllables) {
    if (word.isEmpty())
        return u"no word before \"=\""_qs;
    int characters = 0;
    // Going through UTF-32 counts a character outside the BMP once, although it takes two units of
    // word.size(). The count must match the number of syllables.
    for (const char32_t c : word.toUcs4()) {
        if (!HanText::isHan(c))
            return u"the word \"%1\" holds more than Chinese characters"_qs.arg(word);
        ++characters;
    }
    if (word.size() > LongestWord)
        return u"the word \"%1\" is longer than %2 characters"_qs.arg(word).arg(LongestWord);
    // Runs of blanks and apostrophes part the syllables, so "xing1'he2" gives two. An empty
    // reading gives no parts and is refused by the count below.
    static const QRegularExpression separators(u"[\\s']+"_qs);
    const QStringList parts = reading.toString().split(separators, Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const std::optional<PinyinSyllable> syllable = PinyinSyllable::parse(part);
        if (!syllable)
            return u"\"%1\" is no pinyin syllable with its tone (as in xing1 or xīng)"_qs.arg(part);
        syllables.append(*syllable);
    }
    // "星禾=xing1" ends here, with 1 syllable for 2 characters.
    if (syllables.size() != characters)
        return u"%1 syllables for the %2 characters of \"%3\""_qs.arg(syllables.size())
            .arg(characters)
            .arg(word);
    return std::nullopt;
}

} // namespace

UserLexicon UserLexicon::parse(const QByteArray& content) {
    UserLexicon lexicon;
    QByteArrayView rest = content;
    // The byte order mark is taken off first, so that it cannot become part of the first word.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    int number = 0;
    while (!rest.isEmpty()) {
        // Counted before any line is skipped, so the number agrees with what a text editor shows.
        ++number;
        // A last line without a line feed gives -1: it takes all that is left, and the emptied
        // rest ends the loop.
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView raw = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        // A new decoder for each line keeps a bad byte from spoiling the lines after it. The error
        // can be asked for only after the conversion to QString has run.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = QString(decoder(raw)).trimmed();
        if (decoder.hasError()) {
            lexicon.m_problems.append({number, u"the line is not UTF-8"_qs});
            continue;
        }
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';') ||
            (line.startsWith(u'[') && line.endsWith(u']')))
            continue;
        // The first "=" divides the line; a later one stays in the reading.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            lexicon.m_problems.append({number, u"no \"=\" between a word and its reading"_qs});
            continue;
        }
        const QString word = line.first(equals).trimmed();
        QList<PinyinSyllable> syllables;
        if (const std::optional<QString> problem =
                entryProblem(word, QStringView(line).sliced(equals + 1).trimmed(), syllables)) {
            lexicon.m_problems.append({number, *problem});
            continue;
        }
        lexicon.m_longest = std::max(lexicon.m_longest, word.size());
        // insert replaces the value of a word already there, which lets the later line win.
        lexicon.m_words.insert(word, syllables);
    }
    return lexicon;
}

// The pointer leads into the hash, so it is valid only as long as this lexicon lives.
const QList<PinyinSyllable>* UserLexicon::find(QStringView word) const {
    const auto it = m_words.constFind(word.toString());
    return it == m_words.cend() ? nullptr : &*it;
}

std::shared_ptr<const UserLexicon> UserLexicon::forDataFolder(const QString& folder) {
    struct Cached {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        std::shared_ptr<const UserLexicon> lexicon;
    };
    static QMutex mutex;
    static Cached cached;

    const QString path = QDir(folder).filePath(QString::fromUtf16(FileName));
    const QFileInfo info(path);
    // A missing file is remembered as an invalid time and size -1, so its absence is cached too
    // and creating it causes a read.
    const bool exists = info.isFile();
    const QDateTime modified = exists ? info.lastModified() : QDateTime();
    const qint64 size = exists ? info.size() : -1;
    // Held until the new lexicon is cached, so threads asking together do not replace the cache at
    // the same time.
    const QMutexLocker lock(&mutex);
    if (cached.lexicon && cached.path == path && cached.modified == modified && cached.size == size)
        return cached.lexicon;

    // A new object, not the cached one refilled, because earlier callers may still be reading
    // that.
    auto lexicon = std::make_shared<UserLexicon>();
    if (exists) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            *lexicon = parse(file.readAll());
            for (const Problem& problem : lexicon->problems())
                qCInfo(lcReading, "%s line %d skipped: %s", qUtf8Printable(path), problem.line,
                       qUtf8Printable(problem.reason));
        } else {
            qCInfo(lcReading, "%s cannot be read: %s", qUtf8Printable(path),
                   qUtf8Printable(file.errorString()));
        }
    }
    // The time and size are those taken before the read, so a change made during it normally shows
    // as a difference at the next call.
    cached = {path, modified, size, lexicon};
    return lexicon;
}

} // namespace announcer
