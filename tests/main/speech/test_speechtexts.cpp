// SPDX-License-Identifier: GPL-3.0-or-later
#include "speechtexts.h"

#include <QTest>

using namespace announcer;

using namespace SpeechTexts;

class TestSpeechTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // S = ((L div 2) * 6) div 1000, M = S div 60, with L in UTF-16 code units.
    void estimate_data() {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<qsizetype>("seconds");
        QTest::addColumn<qsizetype>("minutes");
        QTest::newRow("empty") << QString() << qsizetype(0) << qsizetype(0);
        QTest::newRow("start text")
            << memoText(u"星禾网吧，网吧星禾\n星禾网吧欢迎你！"_qs) << qsizetype(0) << qsizetype(0);
        QTest::newRow("333") << QString(333, u'a') << qsizetype(0) << qsizetype(0);
        QTest::newRow("334") << QString(334, u'a') << qsizetype(1) << qsizetype(0);
        QTest::newRow("20000") << QString(20000, u'字') << qsizetype(60) << qsizetype(1);
        QTest::newRow("19999") << QString(19999, u'a') << qsizetype(59) << qsizetype(0);
        QTest::newRow("119 s") << QString(39834, u'a') << qsizetype(119) << qsizetype(1);
        QTest::newRow("120 s") << QString(40000, u'a') << qsizetype(120) << qsizetype(2);
        // 332 letters and one line break (CR LF): 334 code units.
        QTest::newRow("line break counts 2")
            << memoText(QString(166, u'a') + u'\n' + QString(166, u'a')) << qsizetype(1)
            << qsizetype(0);
        // 332 letters and one character outside the BMP (a surrogate pair).
        QTest::newRow("non-BMP counts 2") << QString(332, u'a') + QString::fromUcs4(U"\U0001F600")
                                          << qsizetype(1) << qsizetype(0);
    }
    void estimate() {
        QFETCH(QString, memo);
        QFETCH(qsizetype, seconds);
        QFETCH(qsizetype, minutes);
        QCOMPARE(conversionEstimate(memo.size()), (Estimate{seconds, minutes}));
        QCOMPARE(estimateMessage(memo), u"转换可能要花"_qs + QString::number(seconds) +
                                            u"秒（≈"_qs + QString::number(minutes) +
                                            u"分）钟,转换时请耐心等待！"_qs);
    }

    // The tags are 19 characters; item 0 is Chinese, every other item English;
    // the save always speaks Chinese and replaces every full stop, the
    // preview keeps them.
    void tagsAndTexts() {
        QCOMPARE(ChineseTag, u"<LANG LANGID=\"804\">"_qs);
        QCOMPARE(EnglishTag, u"<LANG LANGID=\"409\">"_qs);
        QCOMPARE(ChineseTag.size(), 19);
        QCOMPARE(EnglishTag.size(), 19);
        QCOMPARE(languageTag(0), ChineseTag);
        QCOMPARE(languageTag(1), EnglishTag);
        QCOMPARE(languageTag(-1), EnglishTag);

        const QString memo = u"Dr. Wang: 3.5元/小时.\r\n<b>&amp;</b>"_qs;
        QCOMPARE(previewText(memo, 0), ChineseTag + memo);
        QCOMPARE(previewText(memo, 1), EnglishTag + memo);
        const QString saved = saveText(memo);
        QCOMPARE(saved, ChineseTag + u"Dr。 Wang: 3。5元/小时。\r\n<b>&amp;</b>"_qs);
        QCOMPARE(saved.size(), ChineseTag.size() + memo.size());
        QCOMPARE(saveText(QString()), ChineseTag);
    }

    // Line breaks become CR LF whatever the editor gave.
    void memoTextUsesCrLf() {
        QCOMPARE(memoText(u"a\nb"_qs), u"a\r\nb"_qs);
        QCOMPARE(memoText(u"a\r\nb\n"_qs), u"a\r\nb\r\n"_qs);
        QCOMPARE(memoText(u"\n\n"_qs), u"\r\n\r\n"_qs);
        QCOMPARE(memoText(QString()), QString());
    }

    // Output names and folders, and when the voice list is rebuilt.
    void namesAndFolders() {
        const QString exe = u"/opt/播报台/"_qs;
        QCOMPARE(outputFolder(exe), u"/opt/播报台/tool/自定义/"_qs);
        QCOMPARE(dialogFolder(exe), u"/opt/播报台/tool/自定义"_qs);
        // ".wav" is added only where the chosen name lacks it, in any case.
        QCOMPARE(waveFileName(u"/x/a"_qs), u"/x/a.wav"_qs);
        QCOMPARE(waveFileName(u"/x/a.wav"_qs), u"/x/a.wav"_qs);
        QCOMPARE(waveFileName(u"/x/a.WAV"_qs), u"/x/a.WAV"_qs);
        QCOMPARE(waveFileName(u"/x/a.wav.mp3"_qs), u"/x/a.wav.mp3.wav"_qs);
        QCOMPARE(waveFileName(u"/x/wav"_qs), u"/x/wav.wav"_qs);
        QCOMPARE(successMessage(u"/x/a.wav"_qs), u"文本已成功转换为声音文件,并存放在/x/a.wav"_qs);
        QCOMPARE(successMessage(u"/x/a"_qs), u"文本已成功转换为声音文件,并存放在/x/a.wav"_qs);
        QVERIFY(savedInProgramFolder(u"/opt/播报台/tool/自定义/a"_qs, exe));
        QVERIFY(savedInProgramFolder(u"/mnt/opt/播报台/a"_qs, exe));
        QVERIFY(!savedInProgramFolder(u"/home/a"_qs, exe));
        QVERIFY(!savedInProgramFolder(u"/OPT/播报台/a"_qs, exe));
        QVERIFY(!savedInProgramFolder(u"/opt/播报台"_qs, exe));
    }
};

QTEST_GUILESS_MAIN(TestSpeechTexts)
#include "test_speechtexts.moc"
