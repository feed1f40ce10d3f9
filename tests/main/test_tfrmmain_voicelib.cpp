// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicks.h"
#include "fifowatch.h"
#include "paths.h"
#include "testfiles.h"
#include "tfrmmainfixture.h"
#include "tlumolabel.h"
#include "tvoicelistview.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

class TestTFrmMainVoiceLib : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The real window: start-up builds the list from the program folder, and
    // a double-click on an entry plays it or hands it to the desktop.
    void startUpAndDoubleClick() {
        TFrmMainFixture f;
        const QString& exe = f.exePath;
        WriteFile(exe + u"voice/欢迎光临.wav"_qs, "RIFF");
        WriteFile(exe + u"lumo.ini"_qs, "[欢迎语音]\r\nclips=.\\voice\\\r\n"
                                        "[工具与网址]\r\n编辑器=gedit\r\n");
        const std::unique_ptr<TFrmMain> window = f.Make();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        TVoiceListView* lv1 = window->lv1;
        QCOMPARE(lv1->Catalogue().Items.size(), 2);
        QCOMPARE(lv1->Catalogue().Groups[1].Header, u"工具与网址"_qs);
        QCOMPARE(window->lbl1->FColor(), clBlue);
        QCOMPARE(window->lbl2->FColor(), clBlue);
        QCOMPARE(window->lbl6->FColor(), clRed);

        const VoiceItem clip = lv1->Catalogue().Items[0];
        QTRY_VERIFY(lv1->visualRect(lv1->IndexOfItem(1)).isValid());
        DoubleClick(lv1->viewport(), lv1->visualRect(lv1->IndexOfItem(0)).center());
        QCOMPARE(Paths::ToFileSystem(f.engine->Media()), Paths::ToFileSystem(clip.Target));
        QVERIFY(f.desktop->calls.isEmpty());

        DoubleClick(lv1->viewport(), lv1->visualRect(lv1->IndexOfItem(1)).center());
        const FakeDesktop::Call run{u"/usr/bin/gedit"_qs, QString(), u"/usr/bin/"_qs,
                                    IDesktop::ShowMode::ShowDefault};
        QCOMPARE(f.desktop->calls, QList<FakeDesktop::Call>{run});
        QTest::keyClick(lv1, Qt::Key_Return);
        QCOMPARE(f.desktop->calls.size(), 2);

        // A rebuild (as after a speech save) replaces the list.
        WriteFile(exe + u"voice/新年快乐.wav"_qs, "RIFF");
        window->LoadVoiceList();
        QCOMPARE(lv1->Catalogue().Items.size(), 3);
        QVERIFY(!lv1->SelectedItem());
        QVERIFY(f.errors.isEmpty());
    }

    // A FIFO named like a clip in a catalogued folder holds neither start-up
    // nor a double-click: it is listed without a picture and never opened.
    void fifoIsNeverOpened() {
        TFrmMainFixture f;
        const QString& exe = f.exePath;
        FifoWatch fifos;
        QVERIFY(QDir().mkpath(exe + u"voice"_qs));
        QVERIFY(fifos.Make(exe + u"voice/x.wav"_qs));
        WriteFile(exe + u"lumo.ini"_qs, "[g]\nclips=.\\voice\\\n");
        const std::unique_ptr<TFrmMain> window = f.Make();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        FakeMediaEngine* player = f.engine;
        TVoiceListView* lv1 = window->lv1;
        QCOMPARE(lv1->Catalogue().Items.size(), 1);
        QCOMPARE(lv1->Catalogue().Items[0].ImageIndex, -1);
        QTRY_VERIFY(lv1->visualRect(lv1->IndexOfItem(0)).isValid());
        player->calls.clear();
        DoubleClick(lv1->viewport(), lv1->visualRect(lv1->IndexOfItem(0)).center());
        QCOMPARE(lv1->SelectedItem(), &lv1->Catalogue().Items[0]);
        QCOMPARE(player->calls, QStringList());
        QCOMPARE(fifos.Opened(), QStringList());
    }
};

QTEST_MAIN(TestTFrmMainVoiceLib)
#include "test_tfrmmain_voicelib.moc"
