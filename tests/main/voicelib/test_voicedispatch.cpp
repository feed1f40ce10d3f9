// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakedesktop.h"
#include "voicedispatch.h"
#include "voiceitem.h"

#include <QTest>

using namespace announcer;

using ShowMode = IDesktop::ShowMode;
// QVariant carries the test data, so ShowMode must be a known metatype for addColumn and QFETCH;
// the macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(IDesktop::ShowMode)

class TestVoiceDispatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a target, whether the play callback takes it, and otherwise the show mode the
    // desktop must receive. The targets are plain strings: nothing is created on disk, so the
    // ending of the text alone decides.
    void dispatch_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("played");
        QTest::addColumn<ShowMode>("show");
        const auto play = ShowMode::Normal; // not used for played rows
        QTest::newRow("wav") << u"/clips/a.wav"_qs << true << play;
        QTest::newRow("WAV capitals") << u"/clips/A.WAV"_qs << true << play;
        QTest::newRow("Mp3 mixed") << u"D:\\clips\\b.Mp3"_qs << true << play;
        QTest::newRow("wma") << u"c.wMa"_qs << true << play;
        QTest::newRow("flac") << u"/clips/d.flac"_qs << true << play;
        QTest::newRow("OGG capitals") << u"/clips/E.OGG"_qs << true << play;
        QTest::newRow("opus") << u"/clips/f.opus"_qs << true << play;
        // One letter short of "opus": a near match of a clip extension goes to the desktop.
        QTest::newRow("opu") << u"/clips/f.opu"_qs << false << ShowMode::ShowDefault;
        // The clip extension wins over the web scheme, so this address is played, while the ones
        // below without such an ending are opened.
        QTest::newRow("web address ending in .mp3") << u"http://x.example/a.mp3"_qs << true << play;
        QTest::newRow("folder named x.mp3") << u"/clips/x.mp3"_qs << true << play;
        // Only the last extension counts: ".bak" here, not the ".mp3" before it.
        QTest::newRow("double extension")
            << u"/clips/song.mp3.bak"_qs << false << ShowMode::ShowDefault;
        QTest::newRow("web address") << u"http://x.example/"_qs << false << ShowMode::ShowDefault;
        QTest::newRow("web host") << u"https://x.example"_qs << false << ShowMode::ShowDefault;
        QTest::newRow("bat") << u"/tool/run.bat"_qs << false << ShowMode::Minimized;
        QTest::newRow("BAT capitals") << u"/tool/RUN.BAT"_qs << false << ShowMode::Minimized;
        // The ".bat" belongs to the folder, so the show mode stays ShowDefault; only a target
        // itself ending in ".bat" is Minimized.
        QTest::newRow("bat in a .bat folder")
            << u"/tool.bat/run"_qs << false << ShowMode::ShowDefault;
        QTest::newRow("cmd") << u"/tool/run.cmd"_qs << false << ShowMode::ShowDefault;
        QTest::newRow("bare program") << u"/usr/bin/gedit"_qs << false << ShowMode::ShowDefault;
        QTest::newRow("folder") << u"/srv/clips"_qs << false << ShowMode::ShowDefault;
        // An empty target is not dropped: it still makes one desktop call.
        QTest::newRow("empty") << QString() << false << ShowMode::ShowDefault;
    }
    void dispatch() {
        QFETCH(QString, target);
        QFETCH(bool, played);
        QFETCH(ShowMode, show);
        VoiceItem item;
        item.Caption = u"entry"_qs;
        item.Target = target;
        item.WorkingFolder = u"/work/folder/"_qs;
        FakeDesktop desktop;
        QStringList plays;
        dispatchVoiceItem(
            item, [&](const QString& f) { plays << f; }, &desktop);
        if (played) {
            QCOMPARE(plays, QStringList{target});
            QVERIFY(desktop.calls.isEmpty());
        } else {
            QVERIFY(plays.isEmpty());
            // QCOMPARE leaves the function on a mismatch, so calls[0] below is read only when
            // exactly one call was recorded.
            QCOMPARE(desktop.calls.size(), 1);
            // Parameters stay empty as the item sets none, and the working folder is passed on
            // unchanged.
            const FakeDesktop::Call expected{target, QString(), item.WorkingFolder, show};
            QCOMPARE(desktop.calls[0], expected);
        }
    }

    // With a null desktop, a program target is quietly ignored and a clip still plays, so the
    // shared counter ends at 1.
    void withoutDesktop() {
        VoiceItem item;
        item.Target = u"/usr/bin/gedit"_qs;
        int plays = 0;
        dispatchVoiceItem(
            item, [&](const QString&) { ++plays; }, nullptr);
        item.Target = u"/clips/a.wav"_qs;
        dispatchVoiceItem(
            item, [&](const QString&) { ++plays; }, nullptr);
        QCOMPARE(plays, 1);
    }

    // RunFile returns whether the desktop accepted the call: true at first, then false once the
    // fake is set to refuse.
    void runFileReportsTheHandOver() {
        FakeDesktop desktop;
        QVERIFY(RunFile(desktop, u"/usr/bin/gedit"_qs, u"-s"_qs, u"/usr/bin/"_qs));
        desktop.accept = false;
        QVERIFY(!RunFile(desktop, u"/usr/bin/gedit"_qs, QString(), u"/usr/bin/"_qs));
        QCOMPARE(desktop.calls[0].parameters, u"-s"_qs);
    }
};

QTEST_MAIN(TestVoiceDispatch)
#include "test_voicedispatch.moc"
