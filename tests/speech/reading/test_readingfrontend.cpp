// SPDX-License-Identifier: GPL-3.0-or-later
#include "pinyinsyllable.h"
#include "readingfrontend.h"
#include "readinglexicon.h"
#include "userlexicon.h"

#include <espeak-ng/speak_lib.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

// Checks the way from a typed text to what the voices are given. ReadingFrontEnd::read() cuts the
// text into Chinese and English segments, and displayLine() joins them into the single line that
// the table of readings compares. initTestCase() opens the built lexicon once and the tests share
// it; noLexicon() passes null instead. The remaining tests look at the segments themselves, at
// markup and unusual characters, at the user's own words, at PinyinSyllable::parse() alone and at
// what espeak-ng makes of the segments.
class TestReadingFrontEnd : public QObject {
    Q_OBJECT
private:
    // Set by initTestCase(). If that fails, QTest runs none of the test functions, so they can use
    // it without a check.
    std::shared_ptr<const ReadingLexicon> m_lexicon;

    // Makes a new front end for each call, so no text can affect the next. English parts show up
    // in the line as [en: ...].
    QString line(const QString& text, std::shared_ptr<const UserLexicon> user = {}) const {
        return ReadingFrontEnd::displayLine(ReadingFrontEnd(m_lexicon, user).read(text));
    }

private Q_SLOTS:
    void initTestCase() {
        m_lexicon = ReadingLexicon::open(QStringLiteral(LEXICON));
        QVERIFY(m_lexicon);
        // The built lexicon holds the dictionaries, not only the café's words.
        QVERIFY(m_lexicon->characterCount() > 20000);
        // The limits are lower bounds, so the dictionaries may grow without a change here, while a
        // lexicon built without them fails.
        QVERIFY(m_lexicon->wordCount() > 50000);
    }

    // One row per rule: a text and what the voices say for it.
    void readings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reading");
        // The texts are UTF-8 literals and are converted here; the name stays a plain C string, as
        // newRow() takes it.
        auto row = [](const char* name, const char* text, const char* reading) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(reading);
        };
        // Numbers
        row("count with 两", "2杯", "liang3 bei1");
        row("clock with 两", "下午2点半", "xia4 wu3 liang3 dian3 ban4");
        // Here 点 follows as in the row above, but the number has two places, so both twos are er4.
        row("二 in the tens", "22点", "er4 shi2 er4 dian3");
        row("两 before 百", "200", "liang3 bai3");
        // Against the row above: 2 before 百 is liang3 when it opens the number and er4 when a
        // thousand comes first.
        row("二 after the leading place", "1200", "yi4 qian1 er4 bai3");
        // The two zeros in a row give a single ling2.
        row("zeros inside", "1002", "yi4 qian1 ling2 er4");
        row("ten thousands", "20000人", "liang3 wan4 ren2");
        // Only the zero between 万 and 百 is spoken; the two at the end are not. 一 becomes yi2
        // because wan4 has the fourth tone.
        row("ten thousands and a zero", "10200", "yi2 wan4 ling2 er4 bai3");
        // A comma between digits belongs to the number and must not turn into a pause.
        row("thousands separator", "1,500元", "yi4 qian1 wu3 bai3 yuan2");
        row("decimal", "3.5", "san1 dian3 wu3");
        row("decimal with 二", "2.5元", "er4 dian3 wu3 yuan2");
        row("money", "3.5元", "san1 dian3 wu3 yuan2");
        row("yen sign", "¥20", "er4 shi2 yuan2");
        // The sign comes first in the text but yuan2 last in the reading, and 3.50 is read as 3.5.
        row("yen sign, zeros dropped", "¥3.50", "san1 dian3 wu3 yuan2");
        row("per hour", "20元/小时", "er4 shi2 yuan2 mei3 xiao3 shi2");
        row("percent", "20%", "bai3 fen1 zhi1 er4 shi2");
        row("percent with decimals", "12.5%", "bai3 fen1 zhi1 shi2 er4 dian3 wu3");
        // The year goes digit by digit, the month and day as numbers. 一 keeps yi1 before yue4,
        // since a month is not a count.
        row("date in words", "2027年1月2日", "er4 ling2 er4 qi1 nian2 yi1 yue4 er4 ri4");
        row("date with dashes", "2027-01-02", "er4 ling2 er4 qi1 nian2 yi1 yue4 er4 ri4");
        // The slash means a date here, whereas in 20元/小时 it is read as mei3.
        row("month and day", "1/2", "yi1 yue4 er4 ri4");
        row("time", "14:30", "shi2 si4 dian3 san1 shi2 fen1");
        row("time at two", "2:30", "liang3 dian3 san1 shi2 fen1");
        row("full hour", "8:00", "ba1 dian3");
        // A minute below ten keeps its zero, 05 as ling2 wu3, while 8:00 in the row above drops
        // the minutes altogether.
        row("minutes under ten", "9:05", "jiu3 dian3 ling2 wu3 fen1");
        row("range of times", "9:00-22:00", "jiu3 dian3 dao4 er4 shi2 er4 dian3");
        // The dash is dao4 between two labels or times, but it is silent in the date 2027-01-02
        // and in the digit groups further down.
        row("range of labels", "20-25号机", "er4 shi2 dao4 er4 shi2 wu3 hao4 ji1");
        // Only the first number is 2, and as a count it is liang3; in a label, as in 2楼, it would
        // be er4.
        row("range of counts", "2~3小时", "liang3 dao4 san1 xiao3 shi2");
        row("ordinal", "第2杯", "di4 er4 bei1");
        row("floor", "2楼", "er4 lou2");
        row("year", "2024年", "er4 ling2 er4 si4 nian2");
        // A single digit before 年 counts years, so it is liang3; four digits name a year and are
        // read one by one.
        row("years counted", "2年", "liang3 nian2");
        // Eight digits are read singly here because of the word before them. In digit strings like
        // this 1 is yao1, not yi1.
        row("password", "密码是12345678", "mi4 ma3 shi4 yao1 er4 san1 si4 wu3 liu4 qi1 ba1");
        row("phone number", "13812345678", "yao1 san1 ba1 yao1 er4 san1 si4 wu3 liu4 qi1 ba1");
        row("over eight digits", "123456789", "yao1 er4 san1 si4 wu3 liu4 qi1 ba1 jiu3");
        // A number does not start with zero, so 010 is read as digits and not as ten.
        row("leading zero", "010", "ling2 yao1 ling2");
        row("digit groups", "400-820-8820", "si4 ling2 ling2 ba1 er4 ling2 ba1 ba1 er4 ling2");
        // The letter makes 12 part of a code, yao1 er4, while the 20 in 20-25号机 stays a number.
        row("machine code", "A12号机", "[en: A] yao1 er4 hao4 ji1");
        row("room", "302房间", "san1 ling2 er4 fang2 jian1");
        // Polyphones: the word's reading, not the character's
        row("dictionary word", "银行长", "yin2 hang2 zhang3");
        row("café words", "空调调到", "kong1 tiao2 tiao2 dao4");
        row("café word in a dictionary word", "谢谢合作", "xie4 xie5 he2 zuo4");
        row("polyphones", "重新更新了解", "chong2 xin1 geng1 xin1 liao3 jie3");
        row("得 as must", "得先充值", "dei3 xian1 chong1 zhi2");
        row("neutral tones", "便宜的东西", "pian2 yi5 de5 dong1 xi5");
        row("no neutral tone", "欢迎来网吧", "huan1 ying2 lai2 wang3 ba1");
        row("character alone", "行", "xing2");
        // 一 and 不
        row("一 before a fourth tone", "一下", "yi2 xia4");
        row("一 before another tone", "一起", "yi4 qi3");
        row("一 before 百", "一百", "yi4 bai3");
        // A digit follows the same tone rule as the character when it counts: yi4 before bei1. As
        // a label, in the next row, it stays yi1.
        row("1 counted", "1杯", "yi4 bei1");
        row("1 as a label", "1号", "yi1 hao4");
        row("一 as an ordinal", "第一", "di4 yi1");
        row("一 as a digit", "十一", "shi2 yi1");
        row("一 as a floor", "一楼", "yi1 lou2");
        row("一 at the end of a word", "统一", "tong3 yi1");
        // er4 has the fourth tone, so without the comma 一 would become yi2. The pause keeps the
        // rule from reaching across.
        row("一 before a pause", "一，二", "yi1 er4");
        row("一 between a word said twice", "看一看", "kan4 yi5 kan4");
        row("one by one", "一个一个", "yi2 ge4 yi2 ge4");
        row("不 before a fourth tone", "不要", "bu2 yao4");
        row("不 before another tone", "不好", "bu4 hao3");
        row("不 between a word said twice", "要不要", "yao4 bu5 yao4");
        // Two third tones in a row are spoken with the first one changed, but the front end leaves
        // them as written and the voice makes that change.
        row("third tones left to the voice", "你好", "ni3 hao3");
        // Latin
        row("initials", "请出示VIP卡", "qing3 chu1 shi4 [en: V I P] ka3");
        row("initials in lower case", "cs比赛", "[en: C S] bi3 sai4");
        // The hyphen is dropped to make one word; left in, it would not match the pattern for
        // English in textIsData().
        row("hyphenated word", "Wi-Fi", "[en: WiFi]");
        row("word", "Xbox", "[en: Xbox]");
        row("words", "please wait", "[en: please wait]");
        // Capitals alone do not mean initials: these are words and go to lower case, whereas VIP
        // is split into its letters.
        row("words in capitals", "PLEASE WAIT", "[en: please wait]");
        row("accents", "café", "[en: cafe]");
        // Full-width letters become plain ones before the check for initials, so the result equals
        // that of VIP.
        row("full-width letters", "ＶＩＰ", "[en: V I P]");
    }
    void readings() {
        QFETCH(QString, text);
        QFETCH(QString, reading);
        QCOMPARE(line(text), reading);
    }

    // The segments as the voices get them: one per stretch of a language,
    // pauses where the text pauses, no pause added at a switch.
    void segments() {
        const ReadingSegments segments =
            ReadingFrontEnd(m_lexicon, nullptr).read(u"请出示VIP卡，谢谢！Please wait."_qs);
        using L = ReadingSegment::Language;
        // The full-width marks come out as a plain comma or full stop. shi4 has no mark after it,
        // as the text has no pause before VIP, while the exclamation mark closes the Chinese
        // segment with a full stop.
        const ReadingSegments expected = {
            {L::Chinese, u"qing3 chu1 shi4"_qs},
            {L::English, u"V I P"_qs},
            {L::Chinese, u"ka3, xie4 xie5."_qs},
            {L::English, u"Please wait."_qs},
        };
        QCOMPARE(segments, expected);
        // Pause marks alone give no segment, so no voice is started for nothing.
        QVERIFY(ReadingFrontEnd(m_lexicon, nullptr).read(u"  ，。"_qs).isEmpty());
    }

    // Nothing typed becomes a command of the engine: the segments hold
    // syllables, words, letter names and pause marks only.
    void textIsData_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("SAPI") << u"<LANG LANGID=\"409\">你好</LANG>"_qs;
        QTest::newRow("SSML") << u"<speak><prosody rate=\"x-fast\">快</prosody><break/></speak>"_qs;
        QTest::newRow("phonemes") << u"[[h@'loU]] 你好 [[a]]"_qs;
        QTest::newRow("entities") << u"&lt;&#65;&amp; 价格"_qs;
        QTest::newRow("control characters") << u"\u0001\u001b[31m红色\u007f\u202e\u200b"_qs;
        QTest::newRow("other scripts") << u"カタカナ 한국어 Ελληνικά 🙂"_qs;
        QTest::newRow("symbols") << u"*#@$^_=+|\\{}~`"_qs;
        // Half of a surrogate pair can stand in a QString but has no valid UTF-8 form; the
        // character after it must not upset the check either.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u"好"_qs;
    }
    void textIsData() {
        QFETCH(QString, text);
        // Allows syllables with a tone from 1 to 5 or single Han characters, each with at most one
        // comma or full stop. Angle brackets, square brackets, ampersands and control characters
        // match neither pattern.
        static const QRegularExpression chinese(
            u"^([a-z]+[1-5][,.]?( |$)|\\p{Han}[,.]?( |$))+$"_qs);
        static const QRegularExpression english(u"^[A-Za-z]+[,.]?( [A-Za-z]+[,.]?)*$"_qs);
        // A text that gives no segments passes, since nothing then reaches a voice.
        for (const ReadingSegment& s : ReadingFrontEnd(m_lexicon, nullptr).read(text)) {
            const bool isChinese = s.language == ReadingSegment::Language::Chinese;
            QVERIFY2((isChinese ? chinese : english).match(s.text).hasMatch(), qPrintable(s.text));
        }
    }

    // The user's words win over the built-in ones, with their tones as written.
    void userLexicon() {
        // Each entry differs from the reading otherwise given or is unknown: 银行 would be yin2
        // hang2, and 一下 would become yi2 xia4 by the tone rule, which must leave the user's yi1
        // alone.
        const auto user = std::make_shared<UserLexicon>(
            UserLexicon::parse("星禾=xing1 he2\n银行=yin2 xing2\n一下=yi1 xia4\n"));
        QCOMPARE(line(u"星禾网吧的银行，一下"_qs, user),
                 u"xing1 he2 wang3 ba1 de5 yin2 xing2 yi1 xia4"_qs);
    }

    // Without a lexicon file, or with a bad one, the characters go to the
    // voice as they are, and numbers and English are still read.
    void noLexicon() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"bad.lexicon"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("RDLX\x01\0\0\0garbage");
        // Closed before open() reads it, so that the content has left the buffer.
        file.close();
        QVERIFY(!ReadingLexicon::open(path));
        QVERIFY(!ReadingLexicon::open(dir.filePath(u"missing"_qs)));
        QByteArray truncated;
        {
            // The first 1000 bytes of the real lexicon begin as a good file does, so the missing
            // rest has to be noticed.
            QFile real(QStringLiteral(LEXICON));
            QVERIFY(real.open(QIODevice::ReadOnly));
            truncated = real.read(1000);
        }
        QVERIFY(!ReadingLexicon::fromData(truncated));
        const ReadingSegments segments = ReadingFrontEnd(nullptr, nullptr).read(u"网吧2杯VIP"_qs);
        // 2 still becomes liang3 before 杯, as the rule for counts needs no lexicon, and only 杯
        // itself stays a character.
        QCOMPARE(ReadingFrontEnd::displayLine(segments), u"网 吧 liang3 杯 [en: V I P]"_qs);
    }

    void syllables_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("syllable"); // empty: refused
        QTest::newRow("tone number") << u"xing1"_qs << u"xing1"_qs;
        // v is the form kept: ü, u: and ǜ in the rows below all end as v with the tone number
        // behind.
        QTest::newRow("v") << u"lv4"_qs << u"lv4"_qs;
        QTest::newRow("ü") << u"lü4"_qs << u"lv4"_qs;
        QTest::newRow("u:") << u"nu:3"_qs << u"nv3"_qs;
        QTest::newRow("tone mark") << u"xīng"_qs << u"xing1"_qs;
        QTest::newRow("ǜ") << u"lǜ"_qs << u"lv4"_qs;
        QTest::newRow("capitals") << u"XING2"_qs << u"xing2"_qs;
        QTest::newRow("neutral") << u"de5"_qs << u"de5"_qs;
        QTest::newRow("no tone") << u"xing"_qs << QString();
        QTest::newRow("tone 6") << u"xing6"_qs << QString();
        // A mark and a number together are refused, even where both mean the same tone.
        QTest::newRow("two tones") << u"xīng1"_qs << QString();
        QTest::newRow("not Mandarin") << u"abc1"_qs << QString();
        QTest::newRow("after the tone") << u"xing1g"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void syllables() {
        QFETCH(QString, text);
        QFETCH(QString, syllable);
        const std::optional<PinyinSyllable> s = PinyinSyllable::parse(text);
        // A refused text gives no syllable, which is compared as an empty string.
        QCOMPARE(s ? s->toString() : QString(), syllable);
    }

    // The Mandarin voice of espeak-ng reads the pinyin it is given as
    // syllables, each with its tone (not spelled out), and the English
    // voice reads the initials by their names.
    void engineReadsTheSegments() {
        // Returns the sample rate, or a negative number on failure, hence the comparison with 0.
        // No sound is played: the test asks for phonemes only.
        QCOMPARE_GE(espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0), 0);
        auto phonemes = [](const QString& text) {
            // Must stay alive through the loop, because the engine moves a pointer along inside
            // it, one clause for each call.
            const QByteArray utf8 = text.toUtf8();
            const void* at = utf8.constData();
            QString out;
            while (at != nullptr) // the engine sets it to null after the last clause
                out += QString::fromUtf8(espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0));
            return out;
        };
        const ReadingSegments segments =
            ReadingFrontEnd(m_lexicon, nullptr).read(u"欢迎光临，VIP"_qs);
        QCOMPARE(segments.size(), 2);
        // The voice is a setting of the whole engine, so it has to be chosen before each
        // language's phonemes are asked for.
        QCOMPARE(espeak_SetVoiceByName("cmn-latn-pinyin"), EE_OK);
        const QString mandarin = phonemes(segments[0].text);
        // huan1 ying2 guang1 lin2: high, rising, high, rising.
        static const QRegularExpression tones(u"[0-9]+"_qs);
        // The voice writes tones as pitch levels, 55 for high and 35 for rising. Four syllables
        // must give exactly four of them, so one that was spelled out or lost its tone shows up
        // here.
        QStringList said;
        for (auto it = tones.globalMatch(mandarin); it.hasNext();)
            said.append(it.next().captured());
        QCOMPARE(said, (QStringList{u"55"_qs, u"35"_qs, u"55"_qs, u"35"_qs}));
        // espeak-ng puts this mark where it switches to English for something the Mandarin voice
        // cannot read.
        QVERIFY2(!mandarin.contains(u"(en)"_qs), qPrintable(mandarin));
        QCOMPARE(espeak_SetVoiceByName("en-us"), EE_OK);
        // Stress and palatal marks and extra spaces are taken out, so only the letter names are
        // compared.
        QCOMPARE(phonemes(segments[1].text).remove(u'\'').remove(u';').simplified(),
                 u"vi: aI pi:"_qs);
        espeak_Terminate();
    }
};

QTEST_GUILESS_MAIN(TestReadingFrontEnd)
#include "test_readingfrontend.moc"
