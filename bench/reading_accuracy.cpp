// SPDX-License-Identifier: GPL-3.0-or-later
// reading_accuracy [NOTICES.tsv]: how right the Mandarin voice reads café
// notices, syllable by syllable and tone by tone, before and after the
// reading front end (not a Google benchmark: a score, printed as tables).
//
// Each notice comes with its reading written by hand (bench/data). "Before"
// is what espeak-ng makes of the raw text: its phonemes (espeak_TextToPhonemes,
// as "espeak-ng -x" prints them) are cut into syllables at their tone
// numbers and mapped back to pinyin through the phonemes of every syllable
// said alone; the Latin stretches are phonemised on their own. "After" is
// the front end's reading. Both are aligned with the expected syllables
// (edit distance on the toneless syllables): a syllable error is a syllable
// left out, added or replaced, a tone error a right syllable in the wrong
// tone. A third tone said as a second before another third counts as right:
// the voice makes that change itself. A Latin stretch is right when the
// English voice says it as expected: after, the same words; before, the
// Mandarin voice switched to English for it and said the expected words'
// English phonemes.
#include "pinyinsyllable.h"
#include "readingfrontend.h"
#include "readinglexicon.h"

#include <espeak-ng/speak_lib.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <cstdio>
#include <vector>

using namespace announcer;

namespace {

struct Said {
    QStringList syllables; // "ba1"
    QStringList english;   // the English stretches, words joined by spaces
};

QString phonemes(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const void* at = utf8.constData();
    QString out;
    while (at != nullptr) {
        const char* clause = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0);
        if (clause == nullptr)
            break;
        out += QString::fromUtf8(clause) + u' ';
    }
    return out;
}

// A phoneme string without stress marks, pauses and tone numbers.
QString bare(QString p) {
    static const QRegularExpression noise(u"[',_|!0-9 ]"_qs);
    return p.remove(noise);
}

int toneOf(const QString& digits) {
    if (digits == u"55"_qs)
        return 1;
    if (digits == u"35"_qs)
        return 2;
    if (digits == u"214"_qs || digits == u"21"_qs)
        return 3;
    if (digits == u"51"_qs || digits == u"53"_qs)
        return 4;
    return 5;
}

class Phonemiser {
public:
    Phonemiser() {
        // The phonemes of every syllable said alone, back to its pinyin.
        for (quint16 code = 1;; code += 8) {
            const std::optional<PinyinSyllable> s = PinyinSyllable::fromCode(code);
            if (!s)
                break;
            const QString key = bare(phonemes(s->toString()));
            if (!m_syllables.contains(
                    key)) // the common syllable before a rare one of the same sound
                m_syllables.insert(key, QString(s->base()));
        }
    }

    // What the Mandarin voice says for Chinese text, as syllables.
    QStringList syllables(const QString& text) const {
        QString p = phonemes(text);
        static const QRegularExpression english(u"\\(en\\).*?\\(cmn\\)"_qs);
        p.remove(english);
        QStringList out;
        for (const QString& word : p.split(QRegularExpression(u"[_| ]+"_qs), Qt::SkipEmptyParts)) {
            QStringList parsed;
            if (!parse(word, 0, parsed))
                parse(word, 0, parsed, true);
            out += parsed;
        }
        return out;
    }

private:
    // A word of phonemes as syllables: each is its sounds, its tone number
    // and, after the tone, the nasal of a syllable in -n or -ng ("sa55n").
    // Where no way through finds every syllable, unknown ones say "?".
    bool parse(const QString& word, qsizetype at, QStringList& out, bool lenient = false) const {
        if (at == word.size())
            return true;
        qsizetype digits = at;
        while (digits < word.size() && !word[digits].isDigit())
            ++digits;
        qsizetype end = digits;
        while (end < word.size() && word[end].isDigit())
            ++end;
        if (end == digits)
            return lenient || bare(word.mid(at)).isEmpty();
        const QString tone = QString::number(toneOf(word.mid(digits, end - digits)));
        const QString sounds = word.mid(at, digits - at);
        for (const bool coda : {true, false}) {
            if (coda && (end == word.size() || (word[end] != u'n' && word[end] != u'N')))
                continue;
            const auto it =
                m_syllables.constFind(bare(sounds + (coda ? word.mid(end, 1) : QString())));
            if (it == m_syllables.cend())
                continue;
            out.append(*it + tone);
            if (parse(word, end + (coda ? 1 : 0), out, lenient))
                return true;
            out.removeLast();
        }
        if (!lenient)
            return false;
        out.append(u"?"_qs + tone);
        return parse(word, end, out, true);
    }

    QHash<QString, QString> m_syllables;
};

Said parseReading(const QString& line) {
    Said said;
    static const QRegularExpression english(u"\\[en: ([^\\]]*)\\]"_qs);
    QString rest = line;
    auto it = english.globalMatch(line);
    while (it.hasNext())
        said.english.append(it.next().captured(1).toLower());
    rest.replace(english, u" "_qs);
    said.syllables = rest.split(u' ', Qt::SkipEmptyParts);
    return said;
}

struct Score {
    int syllableErrors = 0;
    int toneErrors = 0;
};

Score align(const QStringList& expected, const QStringList& got) {
    auto base = [](const QString& s) { return s.chopped(1); };
    auto tone = [](const QString& s) { return s.back().unicode() - u'0'; };
    const qsizetype n = expected.size();
    const qsizetype m = got.size();
    std::vector<std::vector<int>> cost(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        cost[i][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        cost[0][j] = int(j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j)
            cost[i][j] = std::min(
                {cost[i - 1][j] + 1, cost[i][j - 1] + 1,
                 cost[i - 1][j - 1] + (base(expected[i - 1]) == base(got[j - 1]) ? 0 : 1)});
    Score score;
    score.syllableErrors = cost[n][m];
    // The tones of the syllables the alignment pairs.
    qsizetype i = n;
    qsizetype j = m;
    while (i > 0 && j > 0) {
        const bool same = base(expected[i - 1]) == base(got[j - 1]);
        if (cost[i][j] == cost[i - 1][j - 1] + (same ? 0 : 1)) {
            if (same) {
                const int want = tone(expected[i - 1]);
                const int said = tone(got[j - 1]);
                const bool sandhi = want == 3 && said == 2 && i < n && tone(expected[i]) == 3;
                if (want != said && !sandhi)
                    ++score.toneErrors;
            }
            --i;
            --j;
        } else if (cost[i][j] == cost[i - 1][j] + 1) {
            --i;
        } else {
            --j;
        }
    }
    return score;
}

// The raw notice cut into Chinese text and Latin stretches (Latin words with
// only spaces between them).
void cut(const QString& notice, QStringList& chinese, QStringList& latin) {
    static const QRegularExpression stretch(u"[A-Za-z][A-Za-z'-]*( +[A-Za-z][A-Za-z'-]*)*"_qs);
    qsizetype from = 0;
    auto it = stretch.globalMatch(notice);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        chinese.append(notice.mid(from, m.capturedStart() - from));
        latin.append(m.captured());
        from = m.capturedEnd();
    }
    chinese.append(notice.mid(from));
}

QString markdown(QString s) {
    return s.replace(u'|', u"\\|"_qs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(NOTICES);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qUtf8Printable(path));
        return 1;
    }
    const auto lexicon = ReadingLexicon::open(QStringLiteral(LEXICON));
    if (!lexicon) {
        std::fprintf(stderr, "no lexicon at %s\n", LEXICON);
        return 1;
    }
    const ReadingFrontEnd frontEnd(lexicon, nullptr);
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) < 0) {
        std::fprintf(stderr, "espeak-ng cannot start\n");
        return 1;
    }
    auto voice = [](const char* name) { espeak_SetVoiceByName(name); };
    voice("en-us");
    voice("cmn-latn-pinyin");
    const Phonemiser mandarin;

    struct Row {
        QString notice, expected, before, after;
        Score beforeScore, afterScore;
        int latin = 0, beforeLatin = 0, afterLatin = 0;
    };
    std::vector<Row> rows;
    int syllables = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 2)
            continue;
        Row row;
        row.notice = fields[0];
        row.expected = fields[1];
        const Said expected = parseReading(row.expected);
        syllables += int(expected.syllables.size());
        row.latin = int(expected.english.size());

        row.after = ReadingFrontEnd::displayLine(frontEnd.read(row.notice));
        const Said after = parseReading(row.after);
        row.afterScore = align(expected.syllables, after.syllables);
        for (qsizetype i = 0; i < expected.english.size(); ++i)
            row.afterLatin += i < after.english.size() && after.english[i] == expected.english[i];

        QStringList chinese, latin;
        cut(row.notice, chinese, latin);
        QStringList before;
        for (const QString& part : chinese)
            before += mandarin.syllables(part);
        row.before = before.join(u' ');
        row.beforeScore = align(expected.syllables, before);
        for (qsizetype i = 0; i < latin.size() && i < expected.english.size(); ++i) {
            const QString said = phonemes(latin[i]).trimmed();
            voice("en-us");
            const QString english = bare(phonemes(expected.english[i]));
            voice("cmn-latn-pinyin");
            const bool switched = said.startsWith(u"(en)"_qs) && said.endsWith(u"(cmn)"_qs) &&
                                  said.count(u"(en)"_qs) == 1;
            QString inner = said;
            inner.remove(u"(en)"_qs).remove(u"(cmn)"_qs);
            row.beforeLatin += switched && bare(inner) == english;
            row.before += u" ["_qs + latin[i] + u": "_qs + said + u"]"_qs;
        }
        rows.push_back(row);
    }
    espeak_Terminate();

    int totals[2][2] = {};
    int latinTotal = 0, latinRight[2] = {};
    for (const char* side : {"before", "after"}) {
        const bool after = side[0] == 'a';
        std::printf("\n### %s\n\n| notice | expected | reading | syllable errors | tone errors |\n"
                    "|---|---|---|---|---|\n",
                    after ? "After: the reading front end" : "Before: espeak-ng on the raw text");
        for (const Row& row : rows) {
            const Score& s = after ? row.afterScore : row.beforeScore;
            std::printf("| %s | %s | %s | %d | %d |\n", qUtf8Printable(markdown(row.notice)),
                        qUtf8Printable(markdown(row.expected)),
                        qUtf8Printable(markdown(after ? row.after : row.before)), s.syllableErrors,
                        s.toneErrors);
            totals[after][0] += s.syllableErrors;
            totals[after][1] += s.toneErrors;
            latinRight[after] += after ? row.afterLatin : row.beforeLatin;
            if (after)
                latinTotal += row.latin;
        }
    }
    std::printf(
        "\n| | notices | syllables | syllable errors | tone errors | Latin stretches in English |\n"
        "|---|---|---|---|---|---|\n");
    for (int after = 0; after < 2; ++after) {
        int wrong = 0;
        for (const Row& row : rows) {
            const Score& s = after ? row.afterScore : row.beforeScore;
            wrong += s.syllableErrors + s.toneErrors > 0 ||
                     (after ? row.afterLatin : row.beforeLatin) < row.latin;
        }
        std::printf("| %s | %zu (%d wrong) | %d | %d (%.1f%%) | %d (%.1f%%) | %d of %d |\n",
                    after ? "after" : "before", rows.size(), wrong, syllables, totals[after][0],
                    100.0 * totals[after][0] / syllables, totals[after][1],
                    100.0 * totals[after][1] / syllables, latinRight[after], latinTotal);
    }
    return 0;
}
