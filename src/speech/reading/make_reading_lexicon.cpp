// SPDX-License-Identifier: GPL-3.0-or-later
// make_reading_lexicon: the build tool that writes the built-in lexicon
// (see readinglexicon.h) from
//  - the text dump of libime's pinyin dictionary (libime_pinyindict -d
//    sc.dict): lines "word syllable'syllable weight", the syllables without
//    tones, the weight a log-probability (0 when unknown);
//  - Unihan_Readings.txt of the Unicode Character Database: each character's
//    readings with tones, kHanyuPinlu with how often each is met;
//  - the café's own vocabulary, in the format of reading.ini.
// The tones of a dictionary word come from its characters' readings of the
// same syllable; the reading of a character on its own is its most frequent.
//
//   make_reading_lexicon DICT.txt Unihan_Readings.txt CAFE_WORDS.txt OUTPUT
#include "hantext.h"
#include "pinyinsyllable.h"
#include "readinglexicon.h"
#include "userlexicon.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace announcer;

namespace {

// Turns three text sources into one binary table of character and word readings. Each character's
// readings are first merged into an ordered list, since the dictionary's toneless syllables get
// their tones from it. Words in which no character is ambiguous or departs from its default are
// left out. The café's words come after the dictionary, because they overwrite its entries and
// correct longer words that contain them. Characters and words are then written in sorted order,
// the words through a table of offsets into a pool of records.
constexpr int LongestWord = 6; // characters

struct Character {
    // Holds no duplicates and is not empty once readUnihan has returned the character; the front
    // one serves as its default reading.
    QList<PinyinSyllable> readings; // the most frequent first
    QSet<quint16> modern;           // readings of today's standard lists
};

// Ends the process with status 1, so a build step that runs the tool fails; callers rely on it not
// returning and have no error path of their own.
[[noreturn]] void fail(const QString& message) {
    std::fprintf(stderr, "make_reading_lexicon: %s\n", qUtf8Printable(message));
    std::exit(1);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(u"cannot read %1: %2"_qs.arg(path, file.errorString()));
    return file.readAll();
}

// A Unihan reading: tone marks, or none for the neutral tone ("le").
std::optional<PinyinSyllable> unihanSyllable(const QString& text) {
    if (std::optional<PinyinSyllable> syllable = PinyinSyllable::parse(text))
        return syllable;
    // "le" does not parse without a tone, so it is tried again as "le5". Text that still fails
    // gives nothing, and the callers skip it.
    return PinyinSyllable::parse(text + u'5');
}

// Works in two passes: the lines are gathered per character and per field, then merged in a fixed
// order of preference, so the order of the fields in the file does not matter.
QHash<char32_t, Character> readUnihan(const QString& path) {
    struct Raw {
        QList<std::pair<int, PinyinSyllable>> pinlu;
        QList<PinyinSyllable> mandarin, tghz, xhc, hanyu;
    };
    QHash<char32_t, Raw> raw;
    const QStringList lines = QString::fromUtf8(readAll(path)).split(u'\n');
    static const QRegularExpression pinluItem(u"^(\\S+)\\((\\d+)\\)$"_qs);
    for (const QString& line : lines) {
        if (!line.startsWith(u"U+"_qs))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 3)
            continue;
        bool ok = false;
        const char32_t c = char32_t(fields[0].mid(2).toUInt(&ok, 16));
        if (!ok)
            continue;
        const QString& key = fields[1];
        const QStringList values = fields[2].split(u' ', Qt::SkipEmptyParts);
        Raw& r = raw[c];
        auto addAfterColon = [](QList<PinyinSyllable>& to, const QString& value) {
            // Drops the location before the colon: "10093.130:xī,lǔ" leaves "xī,lǔ". Without a
            // colon indexOf gives -1, so mid(0) keeps the whole value.
            const QString readings = value.mid(value.indexOf(u':') + 1);
            for (const QString& one : readings.split(u','))
                if (std::optional<PinyinSyllable> s = unihanSyllable(one))
                    to.append(*s);
        };
        if (key == u"kHanyuPinlu"_qs) {
            for (const QString& value : values) {
                const QRegularExpressionMatch m = pinluItem.match(value);
                if (!m.hasMatch())
                    continue;
                if (std::optional<PinyinSyllable> s = unihanSyllable(m.captured(1)))
                    r.pinlu.append({m.captured(2).toInt(), *s});
            }
        } else if (key == u"kMandarin"_qs) {
            for (const QString& value : values)
                if (std::optional<PinyinSyllable> s = unihanSyllable(value))
                    r.mandarin.append(*s);
        } else if (key == u"kTGHZ2013"_qs) {
            for (const QString& value : values)
                addAfterColon(r.tghz, value);
        } else if (key == u"kXHC1983"_qs) {
            for (const QString& value : values)
                addAfterColon(r.xhc, value);
        } else if (key == u"kHanyuPinyin"_qs) {
            for (const QString& value : values)
                addAfterColon(r.hanyu, value);
        }
    }
    QHash<char32_t, Character> characters;
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        Raw& r = it.value();
        // Highest count first; the sort is stable, so readings with equal counts keep the order of
        // the file.
        std::stable_sort(r.pinlu.begin(), r.pinlu.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        Character character;
        auto add = [&character](PinyinSyllable s) {
            if (!character.readings.contains(s))
                character.readings.append(s);
        };
        for (const auto& [count, s] : r.pinlu) {
            add(s);
            character.modern.insert(s.code());
        }
        // Readings without a count follow those with one, list by list. The add above ignores
        // repeats, so a reading keeps its earliest and most preferred place.
        for (const auto* list : {&r.mandarin, &r.tghz, &r.xhc, &r.hanyu})
            for (PinyinSyllable s : *list)
                add(s);
        // The kXHC1983 and kHanyuPinyin readings are left out of modern on purpose: they can
        // supply a tone, but do not make a character count as polyphonic.
        for (const auto* list : {&r.mandarin, &r.tghz})
            for (PinyinSyllable s : *list)
                character.modern.insert(s.code());
        // A character that had only other fields, or no readable syllable, is dropped here; main
        // takes the front reading without a check.
        if (!character.readings.isEmpty())
            characters.insert(it.key(), character);
    }
    return characters;
}

// The reading of character c for the toneless syllable base inside a word: a
// full tone where the character has one for that syllable (a neutral reading
// is the character's use as a particle, on its own), its most frequent first.
std::optional<PinyinSyllable> toneFor(const Character& c, QStringView base) {
    // Used only when no full tone matches: with readings de5, di2, di4 the base "di" gives di2,
    // and "de" gives de5.
    std::optional<PinyinSyllable> neutral;
    for (PinyinSyllable s : c.readings) {
        if (s.base() != base)
            continue;
        if (s.tone() != 5)
            return s;
        neutral = s;
    }
    return neutral;
}

// The syllables stand one per character, not per UTF-16 unit. The weight only decides between
// dictionary lines for the same word; preferred marks a word of the café's.
struct Entry {
    QList<PinyinSyllable> syllables;
    double weight = 0;
    bool preferred = false;
};

// The bytes come out the same whatever machine runs the tool: 0x1234 is stored as 34 12.
void appendU16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}
void appendU32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Four arguments and the program's own name.
    if (args.size() != 5)
        fail(u"usage: make_reading_lexicon DICT.txt Unihan_Readings.txt CAFE_WORDS.txt OUTPUT"_qs);

    const QHash<char32_t, Character> characters = readUnihan(args[2]);
    // Stops on a wrong or truncated file, which would otherwise produce a small but well-formed
    // lexicon.
    if (characters.size() < 10000)
        fail(u"%1 holds the readings of only %2 characters"_qs.arg(args[2]).arg(characters.size()));
    auto defaultOf = [&characters](char32_t c) -> std::optional<PinyinSyllable> {
        const auto it = characters.constFind(c);
        if (it == characters.cend())
            return std::nullopt;
        return it->readings.front();
    };
    auto polyphonic = [&characters](char32_t c) {
        const auto it = characters.constFind(c);
        return it != characters.cend() && it->modern.size() > 1;
    };

    // The dictionary's words with their tones.
    std::map<std::u16string, Entry> words;
    // Counts dictionary lines rather than distinct words, for the closing message.
    int untoned = 0;
    const QStringList lines = QString::fromUtf8(readAll(args[1])).split(u'\n');
    for (const QString& line : lines) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() < 2)
            continue;
        const QList<uint> text = fields[0].toUcs4();
        // Lengths are counted in code points, so a character outside the basic plane counts once.
        // Single characters are skipped because the character table covers them.
        if (text.size() < 2 || text.size() > LongestWord ||
            !std::all_of(text.begin(), text.end(), [](uint c) { return HanText::isHan(c); }))
            continue;
        const QStringList bases = fields[1].split(u'\'');
        // Syllables are matched to characters by position, so the counts must agree.
        if (bases.size() != text.size())
            continue;
        Entry entry;
        entry.weight = fields.size() > 2 ? fields[2].toDouble() : 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const auto it = characters.constFind(text[i]);
            std::optional<PinyinSyllable> s;
            if (it != characters.cend())
                s = toneFor(*it, bases[i]);
            // Leaves the entry shorter than the word, which the size check below detects.
            if (!s)
                break;
            entry.syllables.append(*s);
        }
        if (entry.syllables.size() != text.size()) {
            ++untoned;
            continue;
        }
        // Both tests are needed. A word may use a reading that is not the default though its
        // character has one modern reading, and a word made of defaults is still kept when one of
        // its characters is polyphonic.
        int differs = 0;
        bool ambiguous = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (defaultOf(text[i]) != entry.syllables[i])
                ++differs;
            ambiguous = ambiguous || polyphonic(text[i]);
        }
        // A word whose characters each have one reading adds nothing.
        if (differs == 0 && !ambiguous)
            continue;
        const std::u16string key(reinterpret_cast<const char16_t*>(fields[0].utf16()),
                                 size_t(fields[0].size()));
        const auto known = words.find(key);
        if (known != words.end()) {
            // Two readings of one word: the more probable.
            if (known->second.weight >= entry.weight)
                continue;
        }
        words[key] = entry;
    }

    // The café's vocabulary, over the dictionary's readings.
    QHash<char32_t, PinyinSyllable> ownCharacters;
    const UserLexicon cafe = UserLexicon::parse(readAll(args[3]));
    // One faulty line in the café's vocabulary stops the build; only the first problem is
    // reported.
    if (!cafe.problems().isEmpty())
        fail(u"%1 line %2: %3"_qs.arg(args[3])
                 .arg(cafe.problems().front().line)
                 .arg(cafe.problems().front().reason));
    for (auto it = cafe.words().cbegin(); it != cafe.words().cend(); ++it) {
        const QList<uint> text = it.key().toUcs4();
        // A single character changes the character table, not the words that contain it.
        if (text.size() == 1) {
            ownCharacters.insert(text.front(), it.value().front());
            continue;
        }
        const std::u16string key(reinterpret_cast<const char16_t*>(it.key().utf16()),
                                 size_t(it.key().size()));
        // Replaces the dictionary's entry whole, or adds the word where there was none.
        words[key] = Entry{it.value(), 0, true};
    }

    // A dictionary word that holds a word of the café's takes its reading
    // there: 谢谢合作 as 谢谢.
    for (auto& [text, entry] : words) {
        if (entry.preferred)
            continue;
        const QString word = QString::fromStdU16String(text);
        for (qsizetype at = 0; at < word.size(); ++at) {
            // The longest match at each position wins. The scan then moves on by one unit, not
            // past the match, so overlapping words both apply: with AB and BC in ABC, the reading
            // of B ends up as BC's.
            for (qsizetype length = std::min<qsizetype>(word.size() - at, LongestWord); length >= 2;
                 --length) {
                const QList<PinyinSyllable>* own = cafe.find(QStringView(word).sliced(at, length));
                if (!own || length == word.size())
                    continue;
                // Positions count UTF-16 units but syllables count characters. After one character
                // outside the basic plane, at is 2 while first is 1.
                const qsizetype first = QStringView(word).first(at).toUcs4().size();
                for (qsizetype i = 0; i < own->size(); ++i)
                    entry.syllables[first + i] = (*own)[i];
                break;
            }
        }
    }

    // The characters, by code point.
    QMap<char32_t, PinyinSyllable> single;
    for (auto it = characters.cbegin(); it != characters.cend(); ++it)
        single.insert(it.key(), it->readings.front());
    // Must follow the loop above, since insert replaces the value already there.
    for (auto it = ownCharacters.cbegin(); it != ownCharacters.cend(); ++it)
        single.insert(it.key(), it.value());

    QByteArray pool;
    QByteArray index;
    quint32 longest = 0;
    for (const auto& [text, entry] : words) {
        // The offset is taken before the record is appended. A record is 4 bytes, then 2 per
        // UTF-16 unit and 2 per syllable, so a two-character word usually takes 12 and the next
        // offset is 12 higher.
        appendU32(index, quint32(pool.size()));
        appendU16(pool, quint16(text.size()));
        pool.append(char(entry.syllables.size()));
        pool.append(char(entry.preferred ? ReadingLexicon::Preferred : 0));
        for (char16_t u : text)
            appendU16(pool, u);
        for (PinyinSyllable s : entry.syllables)
            appendU16(pool, s.code());
        // In UTF-16 units, and not bounded by LongestWord, since the café's words are not filtered
        // by length.
        longest = std::max(longest, quint32(text.size()));
    }

    QByteArray out;
    // The header is 24 bytes: the magic and five 32-bit numbers. The index thus starts at 24 + 8 ×
    // characters, and the pool 4 × words after that.
    out.append(ReadingLexicon::Magic, 4);
    appendU32(out, ReadingLexicon::Version);
    appendU32(out, quint32(single.size()));
    appendU32(out, quint32(words.size()));
    appendU32(out, quint32(pool.size()));
    appendU32(out, longest);
    for (auto it = single.cbegin(); it != single.cend(); ++it) {
        appendU32(out, it.key());
        appendU16(out, it.value().code());
        // Pads each character's record to 8 bytes.
        appendU16(out, 0);
    }
    out.append(index);
    out.append(pool);

    // QSaveFile puts the new file in place only on commit, so a failed write leaves an earlier
    // output as it was.
    QSaveFile file(args[4]);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        fail(u"cannot write %1: %2"_qs.arg(args[4], file.errorString()));
    std::printf("make_reading_lexicon: %lld characters, %zu words (%d dictionary words without "
                "tones left out), %lld bytes\n",
                qint64(single.size()), words.size(), untoned, qint64(out.size()));
    return 0;
}
