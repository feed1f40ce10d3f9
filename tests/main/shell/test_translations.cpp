// SPDX-License-Identifier: GPL-3.0-or-later
#include "translations.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

using namespace announcer;

// The program's language follows the locale's: English for English, Chinese
// (its texts' own language) for everything else; Qt's buttons follow it.
class TestTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each case starts from no translation at all.
    void cleanup() {
        // findChildren returns a list of its own, so deleting a translator inside the loop does
        // not disturb the walk. It reaches translators that have the application as an ancestor.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    void programLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("english");
        QTest::newRow("en_US") << u"en_US"_qs << true;
        QTest::newRow("en_GB") << u"en_GB"_qs << true;
        QTest::newRow("en") << u"en"_qs << true;
        QTest::newRow("zh_CN") << u"zh_CN"_qs << false;
        QTest::newRow("zh_TW") << u"zh_TW"_qs << false;
        // QLocale reads both "C" and "POSIX" as its C locale, whose language is QLocale::C and not
        // English, so these rows expect Chinese.
        QTest::newRow("C") << u"C"_qs << false;
        QTest::newRow("POSIX") << u"POSIX"_qs << false;
        QTest::newRow("de_DE") << u"de_DE"_qs << false;
        QTest::newRow("ja_JP") << u"ja_JP"_qs << false;
    }
    void programLanguage() {
        QFETCH(QString, locale);
        QFETCH(bool, english);
        QCOMPARE(Translations::programLanguage(QLocale(locale)),
                 english ? QLocale::English : QLocale::Chinese);
    }

    void chineseUnderC() {
        QCOMPARE(Translations::install(QLocale::c(), QStringLiteral(ANNOUNCER_QM_DIR)),
                 QLocale::Chinese);
        // translate() hands back the source text when no translation matches, so this line alone
        // cannot tell whether a catalogue is loaded. The button below can, because its own source
        // text is English.
        QCOMPARE(QCoreApplication::translate("TFrmMain", "定时设置"), u"定时设置"_qs);
        // The box is built after install() so that its button takes its text from the translators
        // then in place. It is never shown.
        QMessageBox box(QMessageBox::Information, u"t"_qs, u"x"_qs, QMessageBox::Ok);
        QVERIFY2(box.button(QMessageBox::Ok)->text().contains(u"确定"_qs),
                 qPrintable(box.button(QMessageBox::Ok)->text()));
    }

    void english() {
        QCOMPARE(Translations::install(QLocale(u"en_US"_qs), QStringLiteral(ANNOUNCER_QM_DIR)),
                 QLocale::English);
        QCOMPARE(QCoreApplication::translate("TFrmMain", "定时设置"), u"Schedule"_qs);
        // The title is one source text, version number included, so the lookup must match all of
        // it.
        QCOMPARE(QCoreApplication::translate("TFrmMain", "朔岚播报台 V1.1.0.1015"),
                 u"Front-desk Announcer V1.1.0.1015"_qs);
        // A count takes its plural form.
        QCOMPARE(QCoreApplication::translate("announcer::PlayLogViewer", "%Ln 条", nullptr, 1),
                 u"1 entry"_qs);
        // %Ln writes the number by the default QLocale, hence the comma in 1,200 as well as the
        // plural noun.
        QCOMPARE(QCoreApplication::translate("announcer::PlayLogViewer", "%Ln 条", nullptr, 1200),
                 u"1,200 entries"_qs);
        QMessageBox box(QMessageBox::Information, u"t"_qs, u"x"_qs, QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), u"OK"_qs);
    }
};

// The message boxes need a full QApplication, which this macro creates.
QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
