// SPDX-License-Identifier: GPL-3.0-or-later
#include "sapilangtag.h"

#include <QTest>

using namespace announcer;

// Runs SapiLangTag::splitLeadingTag over a table of texts and checks both halves of its result:
// the optional language id, whose digits are read as hexadecimal, and the text left over. Qt Test
// calls split once for each row that split_data adds, pairing the two by name.
class TestSapiLangTag : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Only a leading LANG element is markup; everything after it, and any
    // text that does not begin with one, is plain text.
    void split_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("langId"); // -1: no tag
        QTest::addColumn<QString>("rest");
        QTest::newRow("chinese") << u"<LANG LANGID=\"804\">你好"_qs << 0x804 << u"你好"_qs;
        QTest::newRow("english") << u"<LANG LANGID=\"409\">a<b>c</LANG>"_qs << 0x409
                                 << u"a<b>c</LANG>"_qs;
        QTest::newRow("tag only") << u"<LANG LANGID=\"804\">"_qs << 0x804 << QString();
        QTest::newRow("lower case, blanks, quote")
            << u" <lang  langid = '409' >hi"_qs << 0x409 << u"hi"_qs;
        // Of ids separated by a semicolon the first counts: "409;9" gives 0x409, and the 9 appears
        // in neither result.
        QTest::newRow("list") << u"<LANG LANGID=\"409;9\">x"_qs << 0x409 << u"x"_qs;
        QTest::newRow("not leading")
            << u"x<LANG LANGID=\"409\">"_qs << -1 << u"x<LANG LANGID=\"409\">"_qs;
        QTest::newRow("other element")
            << u"<VOLUME LEVEL=\"50\">x"_qs << -1 << u"<VOLUME LEVEL=\"50\">x"_qs;
        QTest::newRow("unclosed") << u"<LANG LANGID=\"409\"x"_qs << -1
                                  << u"<LANG LANGID=\"409\"x"_qs;
        // The closing quote must be the same character as the opening one, or the text comes back
        // whole with no id.
        QTest::newRow("mismatched quotes")
            << u"<LANG LANGID=\"409'>x"_qs << -1 << u"<LANG LANGID=\"409'>x"_qs;
        QTest::newRow("empty") << QString() << -1 << QString();
    }
    void split() {
        QFETCH(QString, text);
        QFETCH(int, langId);
        QFETCH(QString, rest);
        const SapiLangTag::Split s = SapiLangTag::splitLeadingTag(text);
        // A failed QCOMPARE returns from the function, so the dereference below is reached only
        // when an id is present.
        QCOMPARE(s.langId.has_value(), langId >= 0);
        if (langId >= 0)
            QCOMPARE(int(*s.langId), langId);
        QCOMPARE(s.text, rest);
    }
};

QTEST_GUILESS_MAIN(TestSapiLangTag)
#include "test_sapilangtag.moc"
