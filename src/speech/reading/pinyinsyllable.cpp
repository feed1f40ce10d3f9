// SPDX-License-Identifier: GPL-3.0-or-later
#include "pinyinsyllable.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace announcer {

namespace {

// The toneless syllables of Mandarin in pinyin (and the interjections m, n,
// ng), sorted; "v" stands for ü. A syllable's code is its place here.
constexpr std::string_view Bases[] = {
    "a",     "ai",     "an",    "ang",   "ao",     "ba",    "bai",    "ban",  "bang",  "bao",
    "bei",   "ben",    "beng",  "bi",    "bian",   "biao",  "bie",    "bin",  "bing",  "bo",
    "bu",    "ca",     "cai",   "can",   "cang",   "cao",   "ce",     "cen",  "ceng",  "cha",
    "chai",  "chan",   "chang", "chao",  "che",    "chen",  "cheng",  "chi",  "chong", "chou",
    "chu",   "chua",   "chuai", "chuan", "chuang", "chui",  "chun",   "chuo", "ci",    "cong",
    "cou",   "cu",     "cuan",  "cui",   "cun",    "cuo",   "da",     "dai",  "dan",   "dang",
    "dao",   "de",     "dei",   "den",   "deng",   "di",    "dia",    "dian", "diao",  "die",
    "ding",  "diu",    "dong",  "dou",   "du",     "duan",  "dui",    "dun",  "duo",   "e",
    "ei",    "en",     "eng",   "er",    "fa",     "fan",   "fang",   "fei",  "fen",   "feng",
    "fiao",  "fo",     "fou",   "fu",    "ga",     "gai",   "gan",    "gang", "gao",   "ge",
    "gei",   "gen",    "geng",  "gong",  "gou",    "gu",    "gua",    "guai", "guan",  "guang",
    "gui",   "gun",    "guo",   "ha",    "hai",    "han",   "hang",   "hao",  "he",    "hei",
    "hen",   "heng",   "hong",  "hou",   "hu",     "hua",   "huai",   "huan", "huang", "hui",
    "hun",   "huo",    "ji",    "jia",   "jian",   "jiang", "jiao",   "jie",  "jin",   "jing",
    "jiong", "jiu",    "ju",    "juan",  "jue",    "jun",   "ka",     "kai",  "kan",   "kang",
    "kao",   "ke",     "kei",   "ken",   "keng",   "kong",  "kou",    "ku",   "kua",   "kuai",
    "kuan",  "kuang",  "kui",   "kun",   "kuo",    "la",    "lai",    "lan",  "lang",  "lao",
    "le",    "lei",    "leng",  "li",    "lia",    "lian",  "liang",  "liao", "lie",   "lin",
    "ling",  "liu",    "lo",    "long",  "lou",    "lu",    "luan",   "lun",  "luo",   "lv",
    "lve",   "m",      "ma",    "mai",   "man",    "mang",  "mao",    "me",   "mei",   "men",
    "meng",  "mi",     "mian",  "miao",  "mie",    "min",   "ming",   "miu",  "mo",    "mou",
    "mu",    "n",      "na",    "nai",   "nan",    "nang",  "nao",    "ne",   "nei",   "nen",
    "neng",  "ng",     "ni",    "nia",   "nian",   "niang", "niao",   "nie",  "nin",   "ning",
    "niu",   "nong",   "nou",   "nu",    "nuan",   "nun",   "nuo",    "nv",   "nve",   "o",
    "ou",    "pa",     "pai",   "pan",   "pang",   "pao",   "pei",    "pen",  "peng",  "pi",
    "pian",  "piao",   "pie",   "pin",   "ping",   "po",    "pou",    "pu",   "qi",    "qia",
    "qian",  "qiang",  "qiao",  "qie",   "qin",    "qing",  "qiong",  "qiu",  "qu",    "quan",
    "que",   "qun",    "r",     "ran",   "rang",   "rao",   "re",     "ren",  "reng",  "ri",
    "rong",  "rou",    "ru",    "rua",   "ruan",   "rui",   "run",    "ruo",  "sa",    "sai",
    "san",   "sang",   "sao",   "se",    "sen",    "seng",  "sha",    "shai", "shan",  "shang",
    "shao",  "she",    "shei",  "shen",  "sheng",  "shi",   "shou",   "shu",  "shua",  "shuai",
    "shuan", "shuang", "shui",  "shun",  "shuo",   "si",    "song",   "sou",  "su",    "suan",
    "sui",   "sun",    "suo",   "ta",    "tai",    "tan",   "tang",   "tao",  "te",    "tei",
    "teng",  "ti",     "tian",  "tiao",  "tie",    "ting",  "tong",   "tou",  "tu",    "tuan",
    "tui",   "tun",    "tuo",   "wa",    "wai",    "wan",   "wang",   "wei",  "wen",   "weng",
    "wo",    "wu",     "xi",    "xia",   "xian",   "xiang", "xiao",   "xie",  "xin",   "xing",
    "xiong", "xiu",    "xu",    "xuan",  "xue",    "xun",   "ya",     "yan",  "yang",  "yao",
    "ye",    "yi",     "yin",   "ying",  "yo",     "yong",  "you",    "yu",   "yuan",  "yue",
    "yun",   "za",     "zai",   "zan",   "zang",   "zao",   "ze",     "zei",  "zen",   "zeng",
    "zha",   "zhai",   "zhan",  "zhang", "zhao",   "zhe",   "zhei",   "zhen", "zheng", "zhi",
    "zhong", "zhou",   "zhu",   "zhua",  "zhuai",  "zhuan", "zhuang", "zhui", "zhun",  "zhuo",
    "zi",    "zong",   "zou",   "zu",    "zuan",   "zui",   "zun",    "zuo",
};

// Limits the codes fromCode() accepts and follows the table by itself. Inserting a syllable shifts
// the codes of those sorted after it, so a code has meaning only with the same table.
constexpr int BaseCount = int(std::size(Bases));

// Returns the place of base in Bases, or -1. The binary search works only while the table stays
// sorted.
int baseIndex(std::string_view base) {
    const auto* it = std::lower_bound(std::begin(Bases), std::end(Bases), base);
    // lower_bound gives the first entry not less than base, not necessarily a match: "bl" lands on
    // "bo". The end must be tested before the entry is read.
    if (it == std::end(Bases) || *it != base)
        return -1;
    return int(it - std::begin(Bases));
}

// The tone a combining mark of a decomposed vowel gives, 0 for none.
int toneOfMark(char16_t mark) {
    // Takes marks already split from their letters. The neutral tone has no mark, so it never
    // comes from here and parse() needs the digit 5 for it.
    switch (mark) {
    case 0x0304: // macron
        return 1;
    case 0x0301: // acute
        return 2;
    case 0x030C: // caron
        return 3;
    case 0x0300: // grave
        return 4;
    default:
        return 0;
    }
}

} // namespace

// Accepts only the spelling of the table: lower-case a to z, with v for ü. An empty or unknown
// base gives nullopt.
std::optional<PinyinSyllable> PinyinSyllable::make(QStringView base, int tone) {
    // The length limit keeps the copy below inside ascii; the longest syllables, such as "zhuang",
    // have six letters.
    if (tone < 1 || tone > 5 || base.size() > 8)
        return std::nullopt;
    char ascii[8];
    for (qsizetype i = 0; i < base.size(); ++i) {
        const char16_t c = base[i].unicode();
        if (c < u'a' || c > u'z')
            return std::nullopt;
        ascii[i] = char(c);
    }
    // ascii has no terminating zero, so the length is passed along.
    const int index = baseIndex(std::string_view(ascii, size_t(base.size())));
    if (index < 0)
        return std::nullopt;
    // The low three bits hold the tone and the rest the place in the table: "ba" is entry 5, so
    // ba1 is 5 * 8 + 1 = 41.
    return PinyinSyllable(quint16(index * 8 + tone));
}

std::optional<PinyinSyllable> PinyinSyllable::fromCode(quint16 code) {
    // Undoes the packing of make(): 41 gives tone 1 and entry 5. Three bits can also hold 0, 6 and
    // 7, which are no tones and are refused, so code 0 is never a syllable.
    const int tone = code & 7;
    if (tone < 1 || tone > 5 || code / 8 >= BaseCount)
        return std::nullopt;
    return PinyinSyllable(code);
}

// Reads a syllable with either a tone mark or a tone number. The forms lǚ, lü3, lu:3 and lv3 all
// give the same syllable.
std::optional<PinyinSyllable> PinyinSyllable::parse(QStringView text) {
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    // Decomposition splits each accented letter into the letter and its marks, so ǚ arrives as u,
    // diaeresis and caron, and the loop can handle them one at a time.
    const QString decomposed = text.toString().toLower().normalized(QString::NormalizationForm_D);
    QString base;
    int markTone = 0;
    int digitTone = 0;
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const char16_t c = decomposed[i].unicode();
        if (digitTone != 0)
            return std::nullopt; // the tone number comes last
        if (c >= u'a' && c <= u'z') {
            base += QChar(c);
        } else if (c == 0x0308 && base.endsWith(u'u')) { // ü
            // The u was added one step earlier and is replaced by the v that Bases uses.
            base.back() = u'v';
        } else if (c == u':' && base.endsWith(u'u')) { // u: for ü
            base.back() = u'v';
        } else if (c == 0x0302 && base.endsWith(u'e')) { // ê, said as e
        } else if (const int tone = toneOfMark(c); tone != 0 && !base.isEmpty()) {
            // A syllable has one tone, so a second mark makes the text invalid.
            if (markTone != 0)
                return std::nullopt;
            // The tone counts whichever letter has the mark, which also lets ń through as n with
            // tone 2.
            markTone = tone;
        } else if (c >= u'1' && c <= u'5' && !base.isEmpty()) {
            digitTone = c - u'0';
        } else {
            // Spaces, apostrophes and other signs end up here, as does a mark or digit before any
            // letter.
            return std::nullopt;
        }
    }
    // A mark and a number together are refused even if they agree.
    if (markTone != 0 && digitTone != 0)
        return std::nullopt;
    // Text without a tone is not taken as neutral; that has to be written out, as in ma5.
    if (markTone == 0 && digitTone == 0)
        return std::nullopt;
    // The loop checks only characters, so make() decides whether the letters form a known
    // syllable.
    return make(base, digitTone != 0 ? digitTone : markTone);
}

QLatin1StringView PinyinSyllable::base() const {
    // There is no range check here: the index relies on make() and fromCode() letting only valid
    // codes in. The view returned points into the constant table and needs no copy.
    const std::string_view base = Bases[m_code / 8];
    return QLatin1StringView(base.data(), qsizetype(base.size()));
}

PinyinSyllable PinyinSyllable::withTone(int tone) const {
    // Replaces the low three bits and keeps the base: 41 with tone 3 becomes 43. Clamping turns 0
    // into 1 and 9 into 5, so a large tone cannot spill into the bits of the base.
    return PinyinSyllable(quint16((m_code & ~7) | std::clamp(tone, 1, 5)));
}

QString PinyinSyllable::toString() const {
    // Gives the number form with v for ü, such as lv4, which parse() can read back.
    return base() + QChar(u'0' + tone());
}

} // namespace announcer
