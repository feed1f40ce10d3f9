// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicks.h"
#include "fifowatch.h"
#include "mainwindowfixture.h"
#include "paths.h"
#include "testfiles.h"
#include "tlumolabel.h"
#include "voicelistview.h"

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
        MainWindowFixture f;
        const QString& exe = f.exePath;
        WriteFile(exe + u"voice/欢迎光临.wav"_qs, "RIFF");
        WriteFile(exe + u"lumo.ini"_qs, "[欢迎语音]\r\nclips=.\\voice\\\r\n"
                                        "[工具与网址]\r\n编辑器=gedit\r\n");
        const std::unique_ptr<TFrmMain> window = f.Make();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        VoiceListView* lv1 = window->lv1;
        QCOMPARE(lv1->catalogue().Items.size(), 2);
        QCOMPARE(lv1->catalogue().Groups[1].Header, u"工具与网址"_qs);
        QCOMPARE(window->lbl1->FColor(), clBlue);
        QCOMPARE(window->lbl2->FColor(), clBlue);
        QCOMPARE(window->lbl6->FColor(), clRed);

        const VoiceItem clip = lv1->catalogue().Items[0];
        QTRY_VERIFY(lv1->visualRect(lv1->indexOfItem(1)).isValid());
        DoubleClick(lv1->viewport(), lv1->visualRect(lv1->indexOfItem(0)).center());
        QCOMPARE(Paths::toFileSystem(f.engine->media()), Paths::toFileSystem(clip.Target));
        QVERIFY(f.desktop->calls.isEmpty());

        DoubleClick(lv1->viewport(), lv1->visualRect(lv1->indexOfItem(1)).center());
        const FakeDesktop::Call run{u"/usr/bin/gedit"_qs, QString(), u"/usr/bin/"_qs,
                                    IDesktop::ShowMode::ShowDefault};
        QCOMPARE(f.desktop->calls, QList<FakeDesktop::Call>{run});
        QTest::keyClick(lv1, Qt::Key_Return);
        QCOMPARE(f.desktop->calls.size(), 2);

        // A rebuild (as after a speech save) replaces the list.
        WriteFile(exe + u"voice/新年快乐.wav"_qs, "RIFF");
        window->LoadVoiceList();
        QCOMPARE(lv1->catalogue().Items.size(), 3);
        QVERIFY(!lv1->selectedItem());
        QVERIFY(f.errors.isEmpty());
    }

    // A FIFO named like a clip in a catalogued folder holds neither start-up
    // nor a double-click: it is listed without a picture and never opened.
    void fifoIsNeverOpened() {
        MainWindowFixture f;
        const QString& exe = f.exePath;
        FifoWatch fifos;
        QVERIFY(QDir().mkpath(exe + u"voice"_qs));
        QVERIFY(fifos.Make(exe + u"voice/x.wav"_qs));
        WriteFile(exe + u"lumo.ini"_qs, "[g]\nclips=.\\voice\\\n");
        const std::unique_ptr<TFrmMain> window = f.Make();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        FakeMediaEngine* player = f.engine;
        VoiceListView* lv1 = window->lv1;
        QCOMPARE(lv1->catalogue().Items.size(), 1);
        QCOMPARE(lv1->catalogue().Items[0].ImageIndex, -1);
        QTRY_VERIFY(lv1->visualRect(lv1->indexOfItem(0)).isValid());
        player->calls.clear();
        DoubleClick(lv1->viewport(), lv1->visualRect(lv1->indexOfItem(0)).center());
        QCOMPARE(lv1->selectedItem(), &lv1->catalogue().Items[0]);
        QCOMPARE(player->calls, QStringList());
        QCOMPARE(fifos.Opened(), QStringList());
    }
};

QTEST_MAIN(TestTFrmMainVoiceLib)
#include "test_tfrmmain_voicelib.moc"
