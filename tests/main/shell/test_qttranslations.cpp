// SPDX-License-Identifier: GPL-3.0-or-later
#include "qttranslations.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace announcer;

// Qt's own buttons and dialogs speak the user's language where Qt has a
// translation for it, from the translations installed with Qt.
class TestQtTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A language Qt has no translation for leaves its texts as they are.
    void otherLanguageStaysEnglish() {
        QVERIFY(!QtTranslations::install(QLocale(QLocale::Zulu, QLocale::SouthAfrica)));
        QMessageBox box(QMessageBox::Information, u"提示"_qs, u"x"_qs, QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), u"OK"_qs);
    }

    void chinese() {
        QVERIFY(QtTranslations::install(QLocale(QLocale::Chinese, QLocale::China)));
        QMessageBox box(QMessageBox::Information, u"提示"_qs, u"x"_qs,
                        QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY2(box.button(QMessageBox::Ok)->text().contains(u"确定"_qs),
                 qPrintable(box.button(QMessageBox::Ok)->text()));
        QVERIFY2(box.button(QMessageBox::Cancel)->text().contains(u"取消"_qs),
                 qPrintable(box.button(QMessageBox::Cancel)->text()));
        // The file dialogs' titles and buttons.
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.show();
        QVERIFY2(dialog.windowTitle().contains(u"另存为"_qs), qPrintable(dialog.windowTitle()));
        dialog.close();
    }
};

QTEST_MAIN(TestQtTranslations)
#include "test_qttranslations.moc"
