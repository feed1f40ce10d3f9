// SPDX-License-Identifier: GPL-3.0-or-later
#include "numberreader.h"

#include "hantext.h"

#include <array>

namespace announcer {

namespace NumberReader {

namespace {

// Finds out what kind of number stands at a position in Chinese text and writes it as the
// characters to be spoken. read() tries the readings in a fixed order: time, date, code, year, and
// last a quantity that may have a range, a percent sign or money. The helpers append to an Out,
// which keeps a tone flag beside each character. readTime() and readDate() finish their checks
// before they append, so a failed attempt leaves Out untouched for the next one. The words around
// a quantity choose a Use, which settles 二 or 两 and whether 一 changes its tone.
constexpr char16_t Digits[] = u"零一二三四五六七八九";

// Words after a number that make it a count: 两杯, 一个.
constexpr std::u16string_view Measures[] = {
    u"个月", u"小时", u"分钟", u"钟头", u"星期", u"公斤", u"公里", u"个", u"位", u"杯", u"瓶",
    u"张",   u"台",   u"次",   u"人",   u"名",   u"天",   u"秒",   u"元", u"块", u"角", u"毛",
    u"份",   u"包",   u"盒",   u"碗",   u"听",   u"罐",   u"根",   u"件", u"条", u"部", u"本",
    u"间",   u"把",   u"双",   u"套",   u"项",   u"种",   u"周",   u"年", u"岁", u"局", u"场",
    u"盘",   u"片",   u"支",   u"只",   u"桌",   u"串",   u"斤",   u"克", u"米", u"倍", u"成",
    u"款",   u"队",   u"遍",   u"下",   u"步",   u"趟",   u"顿",   u"口", u"升", u"箱", u"袋",
    u"粒",   u"颗",   u"家",   u"轮",   u"分",   u"圈",   u"届",   u"期", u"局", u"关", u"把"};
// Words after a number that make it a label: 二号, 一楼, 二月.
constexpr std::u16string_view Labels[] = {u"号", u"楼", u"层", u"月", u"日", u"区", u"排",
                                          u"座", u"栋", u"室", u"级", u"等", u"路", u"组",
                                          u"班", u"床", u"代", u"栏", u"列", u"幢", u"单元"};
// Words after a number of three digits or more that make it a room: 三零二房间.
constexpr std::u16string_view Rooms[] = {u"房", u"包间", u"包厢", u"室"};
// Words before a number that make it a code read digit by digit.
constexpr std::u16string_view CodeWords[] = {u"密码", u"电话",   u"手机", u"号码", u"账号", u"帐号",
                                             u"卡号", u"验证码", u"编号", u"工号", u"分机", u"热线",
                                             u"微信", u"房间",   u"房号", u"口令", u"尾号", u"单号",
                                             u"座机", u"QQ",     u"qq",   u"ID",   u"id"};
// Eight is the most cardinal() can say: it splits the value at 万 into two groups of four digits,
// and group() would drop a fifth.
constexpr qsizetype LongestCardinal = 8; // digits; longer numbers are read digit by digit

// Decides how a leading 2 and a lone 1 are said. Label keeps 二 everywhere, Plain says 两 only
// before 百, 千 and 万, and Count and Clock also say it for a bare 2.
enum class Use {
    Plain, // 二, 两百
    Count, // 两杯, 一个
    Label, // 二号, 第二
    Clock, // 两点
};

bool startsWithAny(QStringView text, const auto& words) {
    for (const std::u16string_view word : words) {
        if (text.startsWith(QStringView(word.data(), qsizetype(word.size()))))
            return true;
    }
    return false;
}

bool endsWithAny(QStringView text, const auto& words) {
    for (const std::u16string_view word : words) {
        if (text.endsWith(QStringView(word.data(), qsizetype(word.size()))))
            return true;
    }
    return false;
}

// Returns from itself when no digit stands there, which callers use as the test for "no number
// here".
qsizetype digitsEnd(QStringView text, qsizetype from) {
    while (from < text.size() && HanText::isDigit(text[from].unicode()))
        ++from;
    return from;
}

// Positions outside the text count as no digit, so callers may look past the end without a check
// of their own.
bool digitAt(QStringView text, qsizetype at) {
    return at >= 0 && at < text.size() && HanText::isDigit(text[at].unicode());
}

// han and toneChanges must grow together, one flag for each character, because a reader of the
// result matches them by index.
struct Out {
    QString han;
    QList<bool> toneChanges;

    void add(QChar c, bool toneChange = false) {
        han += c;
        toneChanges.append(toneChange);
    }
    void add(QStringView text) {
        for (const QChar c : text)
            add(c);
    }
};

// Digit by digit: 二零二四 (a year, with 一), 幺三八 (a code, with 幺).
void digitByDigit(Out& out, QStringView digits, bool year) {
    // The characters must be 0 to 9, since each one indexes Digits.
    for (const QChar d : digits) {
        const int value = d.unicode() - u'0';
        out.add(value == 1 && !year ? QChar(u'幺') : QChar(Digits[value]));
    }
}

// A group of up to four digits (value 1 to 9999) of a cardinal.
void group(Out& out, int value, bool leading, Use use) {
    static constexpr char16_t Units[] = {u'千', u'百', u'十'};
    static constexpr int Powers[] = {1000, 100, 10};
    // zero remembers a gap after a digit already said, and said tells whether any digit was. 1005
    // sets zero at the hundreds and gives 一千零五, with a single 零 for both empty places.
    bool zero = false;
    bool said = false;
    for (int i = 0; i < 3; ++i) {
        const int digit = value / Powers[i] % 10;
        if (digit == 0) {
            // Zeros before the first spoken digit are not gaps: 12 has empty thousands and
            // hundreds but gets no 零. A gap between 万 and this group is left to cardinal().
            zero = said;
            continue;
        }
        if (zero)
            out.add(u'零');
        zero = false;
        // True only for the first digit of the whole number. So 112 gives 一百一十二, and 2200 gives
        // 两千二百 with 二 for the second 2.
        const bool first = leading && !said;
        if (Units[i] == u'十' && digit == 1 && first) {
            out.add(u'十'); // 十二, not 一十二
        } else if (digit == 2 && first && Units[i] != u'十' && use != Use::Label) {
            out.add(u'两');
            out.add(Units[i]);
        } else {
            // 一 before 百 or 千 takes the tone change: 一百 yi4 bai3.
            out.add(Digits[digit], digit == 1 && first);
            out.add(Units[i]);
        }
        said = true;
    }
    const int units = value % 10;
    // Zeros at the end are silent, so a pending 零 is dropped here: 1200 is 一千二百.
    if (units == 0)
        return;
    if (zero)
        out.add(u'零');
    // Holds for one-digit numbers only: 2 as a count is 两, but the last digit of 12 stays 二, and
    // the 一 of 十一 keeps its tone.
    const bool alone = leading && !said;
    if (units == 2 && alone && (use == Use::Count || use == Use::Clock))
        out.add(u'两');
    else
        out.add(Digits[units], units == 1 && alone && use == Use::Count);
}

// A whole number of at most eight digits.
void cardinal(Out& out, QStringView digits, Use use) {
    // Callers pass at most eight digits, so both halves fit the four digits group() handles. 12000
    // splits into 1 and 2000 and gives 一万二千.
    const qint64 value = digits.toLongLong();
    if (value == 0) {
        out.add(u'零');
        return;
    }
    const int high = int(value / 10000);
    const int low = int(value % 10000);
    if (high > 0) {
        // group() would say a bare 2 as 二 for a plain number, so 两万 needs its own case.
        if (high == 2 && use != Use::Label)
            out.add(u'两'); // 两万
        else
            group(out, high, true, use);
        // 一万 yi2 wan4: the 一 of a count of ten thousands changes as well.
        if (high == 1)
            out.toneChanges.back() = use != Use::Label;
        // Has to follow the tone correction above, which changes the last flag and expects it to
        // belong to 一.
        out.add(u'万');
        // A low half under 1000 leaves the thousands empty, which group() cannot see: 10500 is
        // 一万零五百.
        if (low > 0 && low < 1000)
            out.add(u'零');
    }
    // With a high half the low one is not leading, so its 2 stays 二 and its ten keeps 一: 10012 is
    // 一万零一十二.
    if (low > 0)
        group(out, low, high == 0, use);
}

// The digits after a decimal point, said one by one.
void fraction(Out& out, QStringView digits) {
    if (digits.isEmpty())
        return;
    out.add(u'点');
    for (const QChar d : digits)
        out.add(Digits[d.unicode() - u'0']);
}

// begin and end are positions in the text, so end - begin also counts commas and the point that
// whole leaves out.
struct Number {
    qsizetype begin = 0;
    qsizetype end = 0; // after the number
    QString whole;     // its digits before the point, without separators
    QString decimals;  // after the point
};

// A number at from: digits, with thousands separated by commas, and decimals.
std::optional<Number> number(QStringView text, qsizetype from) {
    qsizetype end = digitsEnd(text, from);
    if (end == from)
        return std::nullopt;
    Number n;
    n.begin = from;
    n.whole = text.sliced(from, end - from).toString();
    // 1,000 and 12,500: commas before groups of three digits.
    const bool grouped = n.whole.size() <= 3 && n.whole[0] != u'0';
    // A comma is taken only when exactly three digits follow, so 12,500 becomes 12500 while 1,0000
    // stops after the 1. grouped is fixed before the loop because whole grows past three digits in
    // it, as in 1,000,000.
    while (grouped && end + 4 <= text.size() && text[end] == u',' &&
           digitsEnd(text, end + 1) == end + 4) {
        n.whole += text.sliced(end + 1, 3);
        end += 4;
    }
    // A point with no digit behind it ends a sentence and stays in the text.
    if (end + 1 < text.size() && text[end] == u'.' && digitAt(text, end + 1)) {
        const qsizetype decimalsEnd = digitsEnd(text, end + 1);
        n.decimals = text.sliced(end + 1, decimalsEnd - end - 1).toString();
        end = decimalsEnd;
    }
    n.end = end;
    return n;
}

bool isRangeSign(QChar c) {
    return c == u'-' || c == u'~' || c == u'\u2014' || c == u'\u2013' || c == u'至';
}

// The part of text before at that says what the number is, without the
// spaces, colons and "是" between: "WiFi密码是" → "WiFi密码".
QStringView contextBefore(QStringView text, qsizetype at) {
    qsizetype end = at;
    // Also drops 为. The result is a view into text and is empty when nothing but these characters
    // comes before the number.
    while (end > 0 && (text[end - 1].isSpace() || text[end - 1] == u':' || text[end - 1] == u'是' ||
                       text[end - 1] == u'为'))
        --end;
    return text.first(end);
}

QStringView skipSpaces(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.sliced(i);
}

// Needs one or two hour digits and exactly two minute digits, so 16:9 is left to the other
// readings. On success end is the position after the time; on failure neither out nor end is
// changed.
bool readTime(QStringView text, qsizetype at, Out& out, qsizetype& end) {
    const qsizetype hourEnd = digitsEnd(text, at);
    if (hourEnd - at > 2 || hourEnd + 2 >= text.size() || text[hourEnd] != u':' ||
        digitsEnd(text, hourEnd + 1) != hourEnd + 3)
        return false;
    const int hour = text.sliced(at, hourEnd - at).toInt();
    const int minute = text.sliced(hourEnd + 1, 2).toInt();
    qsizetype stop = hourEnd + 3;
    // Stays -1 when there are no seconds, which passes the range check below and adds nothing to
    // the speech.
    int second = -1;
    if (stop + 2 < text.size() + 0 && text[stop] == u':' && digitsEnd(text, stop + 1) == stop + 3) {
        second = text.sliced(stop + 1, 2).toInt();
        stop += 3;
    }
    if (hour > 24 || minute > 59 || second > 59 || digitAt(text, stop))
        return false;
    cardinal(out, QString::number(hour), Use::Clock);
    out.add(u'点');
    // Puts 零 before a single digit: 12:05 is 十二点零五分. The plain use keeps 二 here, as in 零二分.
    auto twoDigits = [&out](int value, QChar unit) {
        if (value < 10)
            out.add(u'零');
        cardinal(out, QString::number(value), Use::Plain);
        out.add(unit);
    };
    // Full hours end at 点. Minutes of zero are still said when seconds follow: 14:00:05 is
    // 十四点零零分零五秒.
    if (minute > 0 || second > 0)
        twoDigits(minute, u'分');
    if (second > 0)
        twoDigits(second, u'秒');
    end = stop;
    return true;
}

// Takes year, month and day with one repeated separator, or month and day with a slash. As in
// readTime(), out and end change only on success.
bool readDate(QStringView text, qsizetype at, Out& out, qsizetype& end) {
    const qsizetype firstEnd = digitsEnd(text, at);
    const qsizetype firstLength = firstEnd - at;
    if (firstEnd + 1 >= text.size())
        return false;
    const QChar sep = text[firstEnd];
    if (sep != u'-' && sep != u'/' && sep != u'.')
        return false;
    const qsizetype secondEnd = digitsEnd(text, firstEnd + 1);
    const qsizetype secondLength = secondEnd - firstEnd - 1;
    // Longer second groups cannot be a month or day, so 400-820-8820 gets through to the code
    // check in read().
    if (secondLength < 1 || secondLength > 2)
        return false;
    const int second = text.sliced(firstEnd + 1, secondLength).toInt();
    if (firstLength == 4) {
        // 2027-01-02, 2027/1/2, 2027.1.2
        if (secondEnd + 1 >= text.size() || text[secondEnd] != sep)
            return false;
        const qsizetype thirdEnd = digitsEnd(text, secondEnd + 1);
        const qsizetype thirdLength = thirdEnd - secondEnd - 1;
        // A further separator and digit mean a longer chain of numbers, not a date.
        if (thirdLength < 1 || thirdLength > 2 || digitAt(text, thirdEnd) ||
            (thirdEnd + 1 < text.size() && text[thirdEnd] == sep && digitAt(text, thirdEnd + 1)))
            return false;
        const int third = text.sliced(secondEnd + 1, thirdLength).toInt();
        if (second < 1 || second > 12 || third < 1 || third > 31)
            return false;
        // 2027-01-02 becomes 二零二七年一月二日. toInt() has dropped the leading zeros, and the label use
        // keeps 二 for the second month or day.
        digitByDigit(out, text.sliced(at, 4), true);
        out.add(u'年');
        cardinal(out, QString::number(second), Use::Label);
        out.add(u'月');
        cardinal(out, QString::number(third), Use::Label);
        out.add(u'日');
        end = thirdEnd;
        return true;
    }
    // 1/2: the second of January.
    if (sep != u'/' || firstLength > 2 || digitAt(text, secondEnd) ||
        (secondEnd < text.size() && (text[secondEnd] == u'/' || text[secondEnd] == u'.')))
        return false;
    const int first = text.sliced(at, firstLength).toInt();
    if (first < 1 || first > 12 || second < 1 || second > 31)
        return false;
    cardinal(out, QString::number(first), Use::Label);
    out.add(u'月');
    cardinal(out, QString::number(second), Use::Label);
    out.add(u'日');
    end = secondEnd;
    return true;
}

// How the words around a whole number say it is used.
Use useOf(QStringView before, QStringView after) {
    // Comes before the words after the number, because 第 outweighs a measure: 第2次 is 第二次, while 2次
    // is 两次.
    if (before.endsWith(u'第') || before.endsWith(u'初'))
        return Use::Label;
    after = skipSpaces(after);
    if (startsWithAny(after, Labels))
        return Use::Label;
    // A digit after 点 makes it a decimal point rather than an hour.
    if ((after.startsWith(u'点') && !digitAt(after, 1)) || after.startsWith(u'时'))
        return Use::Clock;
    if (startsWithAny(after, Measures))
        return Use::Count;
    return Use::Plain;
}

void sayNumber(Out& out, const Number& n, Use use, bool money) {
    QString decimals = n.decimals;
    if (money) {
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
    }
    // A leading zero marks a code, as in 007. A lone 0 does not, so 0.5 is 零点五.
    if (n.whole.size() > LongestCardinal || (n.whole.size() > 1 && n.whole[0] == u'0')) {
        digitByDigit(out, n.whole, false);
    } else {
        cardinal(out, n.whole, decimals.isEmpty() ? use : Use::Plain);
    }
    fraction(out, decimals);
}

} // namespace

// Must know each character that read() can write, so a new one there needs a case here. 一 has its
// basic tone; the change is told only by toneChanges.
QString syllableOf(QChar han) {
    switch (han.unicode()) {
    case u'零':
        return u"ling2"_qs;
    case u'一':
        return u"yi1"_qs;
    case u'幺':
        return u"yao1"_qs;
    case u'二':
        return u"er4"_qs;
    case u'两':
        return u"liang3"_qs;
    case u'三':
        return u"san1"_qs;
    case u'四':
        return u"si4"_qs;
    case u'五':
        return u"wu3"_qs;
    case u'六':
        return u"liu4"_qs;
    case u'七':
        return u"qi1"_qs;
    case u'八':
        return u"ba1"_qs;
    case u'九':
        return u"jiu3"_qs;
    case u'十':
        return u"shi2"_qs;
    case u'百':
        return u"bai3"_qs;
    case u'千':
        return u"qian1"_qs;
    case u'万':
        return u"wan4"_qs;
    case u'点':
        return u"dian3"_qs;
    case u'分':
        return u"fen1"_qs;
    case u'秒':
        return u"miao3"_qs;
    case u'之':
        return u"zhi1"_qs;
    case u'到':
        return u"dao4"_qs;
    case u'年':
        return u"nian2"_qs;
    case u'月':
        return u"yue4"_qs;
    case u'日':
        return u"ri4"_qs;
    case u'元':
        return u"yuan2"_qs;
    default:
        return {};
    }
}

Reading read(QStringView text, qsizetype at) {
    Out out;
    qsizetype pos = at;
    const bool yen = pos < text.size() && text[pos] == u'¥';
    if (yen)
        ++pos;
    if (!digitAt(text, pos))
        return {};
    // Ends before the yen sign, if there is one, since at still points to it.
    const QStringView before = contextBefore(text, at);
    qsizetype end = pos;

    // Runs before number(), which would take only the 14 of 14:30. Both attempts can share out
    // because a failed one adds nothing.
    if (!yen && (readTime(text, pos, out, end) || readDate(text, pos, out, end))) {
        // 14:00-16:00: a range of times.
        Out second;
        // The second time goes to an Out of its own, since 到 must come first and is wanted only if
        // that time is valid.
        qsizetype secondEnd = 0;
        if (end + 1 < text.size() && isRangeSign(text[end]) &&
            readTime(text, end + 1, second, secondEnd)) {
            out.add(u'到');
            out.han += second.han;
            out.toneChanges += second.toneChanges;
            end = secondEnd;
        }
        return {end - at, out.han, out.toneChanges};
    }

    const std::optional<Number> first = number(text, pos);
    if (!first)
        return {};
    end = first->end;
    const QChar previous = at > 0 ? text[at - 1] : QChar();
    // A non-empty before implies at > 0, which lets shortCode look at the character in front of
    // the number.
    const bool afterLetters = HanText::isLatin(previous.unicode()) && before.size() > 0;
    // A code: after a word that calls for one (密码, 电话), right after a
    // short code of capitals (A12, PS5), before a room (302房间), or a
    // chain of digit groups (400-820-8820).
    qsizetype lettersBefore = 0;
    while (lettersBefore < at && HanText::isLatin(text[at - 1 - lettersBefore].unicode()))
        ++lettersBefore;
    // At most two letters, the last a capital: A12 is read 幺二, but the number in iPhone15 stays a
    // cardinal. Decimals rule out a code.
    const bool shortCode =
        afterLetters && lettersBefore <= 2 && text[at - 1].isUpper() && first->decimals.isEmpty();
    const bool codeWord = endsWithAny(before, CodeWords) && first->decimals.isEmpty();
    // Shorter room numbers are left to useOf(), where 室 is a label: 302室 is 三零二, 12室 is 十二.
    const bool room = first->whole.size() >= 3 && first->decimals.isEmpty() &&
                      startsWithAny(skipSpaces(text.sliced(end)), Rooms);
    bool chain = false;
    if (end + 1 < text.size() && text[end] == u'-' && first->decimals.isEmpty()) {
        const qsizetype secondEnd = digitsEnd(text, end + 1);
        // Takes a second hyphen with a digit after it, because 20-25 with a single one is a range.
        chain = secondEnd > end + 1 && secondEnd + 1 < text.size() && text[secondEnd] == u'-' &&
                digitAt(text, secondEnd + 1);
    }
    if (!yen && (shortCode || codeWord || room || chain)) {
        qsizetype stop = first->begin;
        // Reads one group, or all groups of a chain. The hyphens are not spoken but count in the
        // length.
        while (true) {
            const qsizetype groupEnd = digitsEnd(text, stop);
            digitByDigit(out, text.sliced(stop, groupEnd - stop), false);
            stop = groupEnd;
            if (!(chain && stop + 1 < text.size() && text[stop] == u'-' && digitAt(text, stop + 1)))
                break;
            ++stop;
        }
        return {stop - at, out.han, out.toneChanges};
    }

    // 2024年: a year, digit by digit.
    if (!yen && first->whole.size() == 4 && first->decimals.isEmpty() &&
        skipSpaces(text.sliced(end)).startsWith(u'年')) {
        digitByDigit(out, first->whole, true);
        return {end - at, out.han, out.toneChanges};
    }

    // 20-25号机, 2~3小时: a range; the words after it say what both are.
    std::optional<Number> second;
    if (end + 1 < text.size() && isRangeSign(text[end]) && !yen) {
        second = number(text, end + 1);
        // If either side has more than four digits or starts with 0, only the first number is read
        // and the sign stays in the text.
        if (second && (second->whole.size() > 4 || second->whole[0] == u'0' ||
                       first->whole.size() > 4 || first->whole[0] == u'0'))
            second.reset();
    }
    const qsizetype last = second ? second->end : end;
    QStringView after = text.sliced(last);
    bool percent = false;
    if (after.startsWith(u'%')) {
        percent = true;
        after = after.sliced(1);
    }
    const bool money =
        yen || skipSpaces(after).startsWith(u'元') || skipSpaces(after).startsWith(u'块');
    // One use serves both ends of a range, so 2~3小时 is 两到三小时. Percentages stay plain: 2% is 百分之二.
    const Use use = percent ? Use::Plain : yen ? Use::Count : useOf(before, after);
    // Repeats 百分之 for each end: 10-20% is 百分之十到百分之二十.
    auto sayOne = [&](const Number& n) {
        if (percent) {
            out.add(u"百分之");
        }
        sayNumber(out, n, use, money);
    };
    sayOne(*first);
    if (second) {
        out.add(u'到');
        sayOne(*second);
    }
    end = last + (percent ? 1 : 0);
    // The yen sign stands before the number but is spoken after it: ¥200 is 两百元. A 元 or 块 already
    // in the text is not doubled.
    if (yen && !skipSpaces(after).startsWith(u'元') && !skipSpaces(after).startsWith(u'块'))
        out.add(u'元');
    return {end - at, out.han, out.toneChanges};
}

} // namespace NumberReader

} // namespace announcer
