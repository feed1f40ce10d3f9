// SPDX-License-Identifier: GPL-3.0-or-later
#include "readingfrontend.h"

#include "hantext.h"
#include "numberreader.h"
#include "readinglexicon.h"
#include "userlexicon.h"

#include <QHash>
#include <QVarLengthArray>

#include <limits>
#include <vector>

namespace announcer {

namespace {

// Turns typed text into segments for a Chinese and an English voice. ReadingFrontEnd::read()
// normalizes the text, walks it once from left to right and hands each stretch to a Reader, which
// appends Items in the order of the text: Han runs by a cheapest-path search through the lexicons,
// numbers and Latin words by rules of their own, punctuation as pauses. Only when the whole list
// stands does changeTones() run, since the tone of 一 or 不 depends on the items on both sides.
// read() then joins neighbouring items of one language into a segment. displayLine() works on
// finished segments alone.
struct Item {
    enum class Kind { Syllable, Raw, English, Pause };
    Kind kind = Kind::Syllable;
    QString text;            // the syllable, the character, the English word or the pause mark
    char32_t source = 0;     // the Chinese character a syllable reads
    bool fixedTone = false;  // as the user's lexicon or the number reading said it
    bool wordEnd = false;    // the last character of a word of several
    bool toneChange = false; // an 一 or 不 whose tone follows the next syllable
};

// A character that is neither Latin nor Han but may stand for a Latin letter:
// é for e. 0 for none.
char32_t latinBase(char32_t c) {
    if (HanText::isLatin(c))
        return c;
    if (c < 0xC0 || c > 0x24F)
        return 0;
    // é (U+00E9) decomposes to e and U+0301, so the base is the first unit and everything after it
    // has to be a combining mark. This counts on composed input, which the NFKC step in read()
    // provides.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    if (decomposed.isEmpty() || !HanText::isLatin(decomposed[0].unicode()))
        return 0;
    for (qsizetype i = 1; i < decomposed.size(); ++i) {
        if (decomposed[i].category() != QChar::Mark_NonSpacing)
            return 0;
    }
    return decomposed[0].unicode();
}

// Marks for a short pause. 、 has no compatibility form, so it passes the NFKC step in read()
// unchanged and needs its own case, as 。 does in isStop().
bool isPause(char32_t c) {
    switch (c) {
    case ',':
    case ';':
    case ':':
    case u'、':
    case u'，':
        return true;
    default:
        return false;
    }
}

bool isStop(char32_t c) {
    switch (c) {
    case '.':
    case '!':
    case '?':
    case '\n':
    case u'。':
    case u'…':
        return true;
    default:
        return false;
    }
}

bool isNumeral(char32_t c) {
    return QStringView(u"零〇一二三四五六七八九十百千万亿两幺").contains(QChar(char16_t(c)));
}

// Words a number label follows: 一号 and 一楼 keep the tone of 一.
bool isLabel(char32_t c) {
    return QStringView(u"号楼层月日等级班区排座栋室期路组床").contains(QChar(char16_t(c)));
}

// The English voice's words for a Latin token: initials by letter name (V I
// P, C S), words as words. In a stretch written in capitals (PLEASE WAIT)
// only the words without vowels are initials.
void englishWords(const QString& token, bool capitals, QStringList& words) {
    static const QHash<QString, QString> known = {
        {u"wifi"_qs, u"WiFi"_qs},
        {u"ok"_qs, u"O K"_qs},
    };
    // The lookup ignores hyphens and case, so "Wi-Fi", "WIFI" and "wifi" all meet the key "wifi".
    // A value with a space gives several words: "ok" becomes O and K.
    QString joined = token;
    joined.remove(u'-');
    if (const auto it = known.constFind(joined.toLower()); it != known.cend()) {
        words += it->split(u' ');
        return;
    }
    for (const QString& part : token.split(u'-', Qt::SkipEmptyParts)) {
        QString letters = part;
        // Apostrophes are left out of the decision only; a token read as a word keeps them, since
        // part is what gets appended.
        letters.remove(u'\'');
        const bool upper = letters == letters.toUpper();
        bool vowel = false;
        for (const QChar c : letters)
            vowel = vowel || QStringView(u"aeiouyAEIOUY").contains(c);
        // Spelled out are single letters, short capitals outside a capital stretch, and anything
        // without a vowel, y counting as one. So "VIP" gives V I P and "Mr" gives M R, while
        // "PLEASE" with its six letters goes on to the next branch and becomes "please". With
        // capitals set, "WAIT" becomes "wait", but "CS" is still C S.
        if (letters.size() == 1 || (upper && letters.size() <= 5 && !capitals) || !vowel) {
            for (const QChar c : letters)
                words.append(QString(c.toUpper()));
        } else if (upper) {
            words.append(part.toLower());
        } else {
            words.append(part);
        }
    }
}

// Costs are per word, so fewer and longer words win. For three characters ABC, a preferred AB plus
// C costs 17 and beats A plus an ordinary BC at 20. The user's words are cheap enough that even
// three of them (6) beat one preferred word (7).
constexpr int WordCost = 10;
constexpr int PreferredCost = 7;
constexpr int UserCost = 2;

// The cheapest known way to reach one position of a Han run, described by its last word. The
// maximal cost marks a position not reached yet. from is a position in the whole text, not in the
// run.
struct Choice {
    int cost = std::numeric_limits<int>::max();
    qsizetype from = -1;
    QVarLengthArray<PinyinSyllable, 8> syllables; // empty: a character passed on as itself
    bool user = false;
};

} // namespace

ReadingFrontEnd::ReadingFrontEnd(std::shared_ptr<const ReadingLexicon> lexicon,
                                 std::shared_ptr<const UserLexicon> user)
    : m_lexicon(std::move(lexicon))
    , m_user(std::move(user)) {}

ReadingFrontEnd ReadingFrontEnd::forDataFolder(const QString& dataFolder) {
    return ReadingFrontEnd(ReadingLexicon::installed(), UserLexicon::forDataFolder(dataFolder));
}

namespace {

// Collects the items of one text. The add and read methods have to be called in the order of the
// text, and changeTones() once after the last of them. The lexicon pointers are not owned: the
// front end's shared pointers keep them alive while read() runs. Either may be null.
class Reader {
public:
    Reader(const ReadingLexicon* lexicon, const UserLexicon* user)
        : m_lexicon(lexicon)
        , m_user(user) {}

    std::vector<Item> items;

    // The Chinese characters text[begin, end): the cheapest way through them
    // in words of the lexicons.
    void readHan(QStringView text, qsizetype begin, qsizetype end) {
        // Cut at the end of the run but not at its start: positions in text stay valid here, and
        // no word can reach past the run.
        const QStringView run = text.first(end);
        const qsizetype length = end - begin;
        // best[k] covers the first k units of the run, so there is one entry more than units, and
        // best[0] is the empty start at no cost.
        std::vector<Choice> best(size_t(length + 1));
        best[0].cost = 0;
        auto offer = [&](qsizetype from, qsizetype units, int cost, bool user, auto syllables) {
            Choice& to = best[size_t(from - begin + units)];
            const int total = best[size_t(from - begin)].cost + cost;
            // On equal cost the earlier offer stays. With ordinary words AB and BC in ABC, A+BC
            // reaches the end first at 20, and AB+C, also 20, no longer replaces it.
            if (total >= to.cost)
                return;
            to.cost = total;
            to.from = from;
            to.user = user;
            to.syllables.clear();
            for (PinyinSyllable s : syllables)
                to.syllables.append(s);
        };
        for (qsizetype at = begin; at < end; ++at) {
            // Skipping unreached positions also keeps the sum in offer() from overflowing, as
            // their cost is the largest int.
            if (best[size_t(at - begin)].cost == std::numeric_limits<int>::max())
                continue;
            // The middle of a surrogate pair starts no character.
            if (text[at].isLowSurrogate())
                continue;
            const char32_t c =
                QStringView(text.sliced(at, text[at].isHighSurrogate() ? 2 : 1)).toUcs4().value(0);
            const qsizetype units = c > 0xFFFF ? 2 : 1;
            // The character on its own.
            const std::optional<PinyinSyllable> single =
                m_lexicon ? m_lexicon->character(c) : std::nullopt;
            QVarLengthArray<PinyinSyllable, 1> one;
            if (single)
                one.append(*single);
            // Offered even without a reading, with an empty list. This makes the position after
            // every character reachable, so the walk back from the end always arrives at begin.
            offer(at, units, WordCost, false, one);
            if (m_lexicon) {
                for (const ReadingLexicon::Word& word : m_lexicon->wordsAt(run, at))
                    offer(at, word.units, word.preferred ? PreferredCost : WordCost, false,
                          word.syllables);
            }
            if (m_user) {
                const qsizetype longest = std::min(m_user->longestWord(), end - at);
                // Starts at 1, unlike wordsAt(): the user may also set the reading of a single
                // character, which at cost 2 replaces the offer of 10 made above for the same
                // span.
                for (qsizetype n = 1; n <= longest; ++n) {
                    if (const QList<PinyinSyllable>* reading = m_user->find(run.sliced(at, n)))
                        offer(at, n, UserCost, true, *reading);
                }
            }
        }
        // Back from the end, then in the text's order.
        std::vector<qsizetype> cuts;
        // Collects word ends from last to first; begin itself is left out, and the loop below
        // takes it as the first start.
        for (qsizetype at = end; at > begin; at = best[size_t(at - begin)].from)
            cuts.push_back(at);
        qsizetype from = begin;
        for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
            const Choice& choice = best[size_t(*it - begin)];
            // Counted in code points, so that a character made of a surrogate pair matches one
            // syllable.
            const QList<uint> characters = text.sliced(from, *it - from).toUcs4();
            for (qsizetype i = 0; i < characters.size(); ++i) {
                Item item;
                item.source = characters[i];
                // Syllables can be assigned only when there is one for each character. Otherwise,
                // as for a character with no reading, the characters go out as themselves.
                if (choice.syllables.size() == characters.size()) {
                    item.text = choice.syllables[i].toString();
                } else {
                    item.kind = Item::Kind::Raw;
                    item.text = QString::fromUcs4(&item.source, 1);
                }
                item.fixedTone = choice.user;
                // Lets 一 keep its tone at the end of 统一. A word of one character never sets it, or
                // a lone 一 would never change.
                item.wordEnd = characters.size() > 1 && i == characters.size() - 1;
                items.push_back(item);
            }
            from = *it;
        }
    }

    void addNumber(const NumberReader::Reading& number) {
        for (qsizetype i = 0; i < number.han.size(); ++i) {
            Item item;
            item.source = number.han[i].unicode();
            item.text = NumberReader::syllableOf(number.han[i]);
            // Keeps the first pass of changeTones() from deciding anew; the number reading has
            // already decided, and its toneChange still takes effect in the second pass.
            item.fixedTone = true;
            item.toneChange = number.toneChanges.value(i);
            items.push_back(item);
        }
    }

    void addFixed(char32_t han, const QString& syllable) {
        Item item;
        item.source = han;
        item.text = syllable;
        item.fixedTone = true;
        items.push_back(item);
    }

    // Keeps pauses from opening the list or standing side by side. In a row of marks a full stop
    // wins: "，。" ends as "." and so does "。，".
    void addPause(const QString& mark) {
        if (items.empty())
            return;
        Item& last = items.back();
        if (last.kind == Item::Kind::Pause) {
            if (mark == u"."_qs)
                last.text = mark;
            return;
        }
        Item item;
        item.kind = Item::Kind::Pause;
        item.text = mark;
        items.push_back(item);
    }

    void addEnglish(const QString& token, bool capitals) {
        QStringList words;
        englishWords(token, capitals, words);
        for (const QString& word : words) {
            Item item;
            item.kind = Item::Kind::English;
            item.text = word;
            items.push_back(item);
        }
    }

    // 一 and 不 before the next syllable: 一 yi2 before a fourth tone and yi4
    // before the others, 不 bu2 before a fourth tone, both neutral between a
    // word said twice (看一看, 要不要); 一 keeps its tone as a digit, an
    // ordinal or a label (十一, 第一, 一号) and at the end of a word (统一).
    void changeTones() {
        // Null for pauses, English words, raw characters and both ends of the list, so a tone
        // never changes across any of these.
        auto syllableAt = [this](size_t i) -> const Item* {
            if (i >= items.size() || items[i].kind != Item::Kind::Syllable)
                return nullptr;
            return &items[i];
        };
        // The first pass only marks what may change and the second sets the tones, so that marks
        // made by addNumber() take the same path.
        for (size_t i = 0; i < items.size(); ++i) {
            Item& item = items[i];
            if (item.kind != Item::Kind::Syllable || item.fixedTone || item.wordEnd)
                continue;
            const Item* previous = i > 0 ? syllableAt(i - 1) : nullptr;
            const Item* next = syllableAt(i + 1);
            // Only the plain reading qualifies. Where a lexicon word already gives another tone,
            // that one stands.
            if (item.source == U'一' && item.text == u"yi1"_qs) {
                // 一百 may change because 百 is a unit, and becomes yi4 bai3; 一二 is a row of digits
                // and keeps yi1.
                item.toneChange =
                    next &&
                    !(previous && (isNumeral(previous->source) || previous->source == U'第' ||
                                   previous->source == U'初')) &&
                    !(isNumeral(next->source) &&
                      !QStringView(u"百千万亿").contains(QChar(char16_t(next->source)))) &&
                    !isLabel(next->source);
            } else if (item.source == U'不' && item.text == u"bu4"_qs) {
                item.toneChange = next != nullptr;
            }
        }
        for (size_t i = 0; i < items.size(); ++i) {
            Item& item = items[i];
            if (!item.toneChange)
                continue;
            const Item* previous = i > 0 ? syllableAt(i - 1) : nullptr;
            const Item* next = syllableAt(i + 1);
            if (!next)
                continue;
            // Relies on every syllable text ending in its tone digit. Going from left to right,
            // the next syllable still has the tone it was given, not yet a changed one.
            const int nextTone = next->text.back().unicode() - u'0';
            const QString base = item.text.chopped(1);
            int tone = item.text.back().unicode() - u'0';
            // 看一看, but not 一个一个.
            const bool twice = previous && previous->source == next->source &&
                               HanText::isHan(next->source) &&
                               !(i >= 2 && items[i - 2].source == item.source);
            // In 一个一个 the second 一 stands between two 个 but also has 一 two places before it, so it
            // is not neutral and takes yi2 by the rules below. 一 before a neutral syllable is
            // treated as before a fourth tone; 不 before anything but a fourth tone keeps its own.
            if (twice)
                tone = 5;
            else if (nextTone == 4 || (nextTone == 5 && item.source == U'一'))
                tone = 2;
            else if (item.source == U'一')
                tone = 4;
            item.text = base + QChar(u'0' + tone);
        }
    }

private:
    const ReadingLexicon* m_lexicon;
    const UserLexicon* m_user;
};

// A surrogate without its partner comes back as itself, so callers always advance by at least one
// unit.
char32_t codePointAt(QStringView text, qsizetype at) {
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    return text[at].unicode();
}

} // namespace

ReadingSegments ReadingFrontEnd::read(QStringView typed) const {
    // NFKC folds full-width letters, digits and punctuation to their plain forms (Ａ to A, ￥ to ¥)
    // and joins a letter with its accent. The tests below count on it.
    const QString text = typed.toString().normalized(QString::NormalizationForm_KC);
    Reader reader(m_lexicon.get(), m_user.get());
    qsizetype at = 0;
    while (at < text.size()) {
        const char32_t c = codePointAt(text, at);
        const qsizetype units = c > 0xFFFF ? 2 : 1;
        if (HanText::isHan(c)) {
            // The whole run goes to readHan() at once, as the search needs all of it to choose
            // between overlapping words.
            qsizetype end = at;
            while (end < text.size() && HanText::isHan(codePointAt(text, end)))
                end += codePointAt(text, end) > 0xFFFF ? 2 : 1;
            reader.readHan(text, at, end);
            at = end;
        } else if (HanText::isDigit(c) || (c == U'¥' && at + 1 < text.size() &&
                                           HanText::isDigit(text[at + 1].unicode()))) {
            const NumberReader::Reading number = NumberReader::read(text, at);
            reader.addNumber(number);
            // At least one unit, or a reading of length 0 would loop here forever.
            at += std::max<qsizetype>(number.length, 1);
        } else if (latinBase(c) != 0) {
            // The words of a stretch with only spaces between them.
            QStringList tokens;
            qsizetype end = at;
            while (end < text.size() && latinBase(text[end].unicode()) != 0) {
                QString token;
                while (end < text.size()) {
                    const char32_t letter = latinBase(text[end].unicode());
                    if (letter != 0) {
                        token += QChar(char16_t(letter));
                        // A hyphen or apostrophe belongs to the token only between letters, so a
                        // trailing one ends it.
                        ++end;
                    } else if ((text[end] == u'-' || text[end] == u'\'') && end + 1 < text.size() &&
                               latinBase(text[end + 1].unicode()) != 0) {
                        token += text[end];
                        ++end;
                    } else {
                        break;
                    }
                }
                tokens.append(token);
                qsizetype next = end;
                while (next < text.size() && text[next] == u' ')
                    ++next;
                // Spaces are taken only when another Latin word follows; otherwise end stays
                // before them and the main loop drops them.
                if (next == end || next == text.size() || latinBase(text[next].unicode()) == 0)
                    break;
                end = next;
            }
            // One long word in capitals marks the whole stretch, which is why the tokens are
            // collected first: in "PLEASE WAIT" the six letters of PLEASE make WAIT a word too.
            // "VIP" alone does not.
            bool capitals = false;
            for (const QString& token : tokens)
                capitals = capitals || (token.size() > 5 && token == token.toUpper());
            for (const QString& token : tokens)
                reader.addEnglish(token, capitals);
            at = end;
        } else if (c == U'/' && !reader.items.empty() &&
                   reader.items.back().kind == Item::Kind::Syllable && at + 1 < text.size() &&
                   HanText::isHan(codePointAt(text, at + 1))) {
            reader.addFixed(U'每', u"mei3"_qs); // 20元/小时: 二十元每小时
            ++at;
        } else {
            if (isStop(c))
                reader.addPause(u"."_qs);
            else if (isPause(c))
                reader.addPause(u","_qs);
            // Anything else (quotes, brackets, symbols, other scripts) says nothing.
            at += units;
        }
    }
    reader.changeTones();

    ReadingSegments segments;
    for (const Item& item : reader.items) {
        if (item.kind == Item::Kind::Pause) {
            // The mark joins the word before it without a space, giving "ni3 hao3,", and does not
            // end the segment.
            if (!segments.isEmpty())
                segments.back().text += item.text;
            continue;
        }
        const auto language = item.kind == Item::Kind::English ? ReadingSegment::Language::English
                                                               : ReadingSegment::Language::Chinese;
        // Raw characters count as Chinese, so only a switch to or from English opens a new
        // segment.
        if (segments.isEmpty() || segments.back().language != language)
            segments.append({language, {}});
        QString& out = segments.back().text;
        if (!out.isEmpty())
            out += u' ';
        out += item.text;
    }
    return segments;
}

QString ReadingFrontEnd::displayLine(const ReadingSegments& segments) {
    QStringList parts;
    for (const ReadingSegment& segment : segments) {
        QStringList words;
        for (QString word : segment.text.split(u' ', Qt::SkipEmptyParts)) {
            // Pause marks hang on the ends of words, so they are stripped there: a Chinese "ni3
            // hao3," followed by an English "WiFi." prints as "ni3 hao3 [en: WiFi]".
            while (!word.isEmpty() && (word.back() == u',' || word.back() == u'.'))
                word.chop(1);
            if (!word.isEmpty())
                words.append(word);
        }
        if (words.isEmpty())
            continue;
        if (segment.language == ReadingSegment::Language::English)
            parts.append(u"[en: "_qs + words.join(u' ') + u']');
        else
            parts.append(words.join(u' '));
    }
    return parts.join(u' ');
}

} // namespace announcer
