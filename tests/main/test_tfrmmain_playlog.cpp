// SPDX-License-Identifier: GPL-3.0-or-later
// The play log with the real engines, as the program has them (the sound
// file engine, and libmpv for what it does not play): what the log says of a
// clip cut by the next double-click, of one stopped by Esc, and of one
// played where there is no sound output at all. The clips play on ALSA test
// devices that record at the pace of real time (no sound server here).
#include "alsatestdevices.h"
#include "clicks.h"
#include "mainwindowfixture.h"
#include "mediarouter.h"
#include "mediatones.h"
#include "mpvengine.h"
#include "playlog.h"
#include "soundengine.h"
#include "testfiles.h"
#include "twindowsmediaplayer.h"
#include "voicelistview.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

using namespace announcer;
using State = IMediaEngine::State;

namespace {

//! The program's engine: the sound file engine, libmpv loaded when first needed.
std::unique_ptr<IMediaEngine> ProgramEngine() {
    auto router = std::make_unique<MediaRouter>(std::make_unique<SoundEngine>(), nullptr);
    MediaRouter& r = *router;
    r.setFullEngineLoader([&r] { r.fullEngine().attach(std::make_unique<MpvEngine>()); });
    return router;
}

//! The play log's lines, oldest first, the time left out.
QStringList Logged(const AnnounceCore& core) {
    QStringList lines;
    for (const PlayLogLine& line : core.playLog().readAll())
        lines.prepend(line.toText().section(u'\t', 1));
    return lines;
}

//! The seconds in "被打断（1.2秒）".
double HeardIn(const QString& line) {
    static const QRegularExpression seconds(u"（(\\d+\\.\\d)秒）"_qs);
    const QRegularExpressionMatch match = seconds.match(line);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

} // namespace

class TestTFrmMainPlayLog : public QObject {
    Q_OBJECT
private:
    AlsaTestDevices m_devices;

    //! A window on a catalogue of two clips: long.wav (3 s), short.mp3 (1 s).
    std::unique_ptr<TFrmMain> makeWindow(MainWindowFixture& f) {
        [&] {
            QVERIFY(QDir().mkpath(f.exePath + u"voice"_qs));
            QVERIFY(MediaTones::MakeTone(f.exePath + u"voice/long.wav"_qs, 440, 3));
            QVERIFY(MediaTones::MakeTone(f.exePath + u"voice/short.mp3"_qs, 880, 1));
            WriteFile(f.exePath + u"lumo.ini"_qs, "[g]\nclips=.\\voice\\\n");
        }();
        f.mediaEngine = ProgramEngine();
        auto window = f.Make();
        QApplication::setActiveWindow(window.get());
        return window;
    }

    //! Shows window, double-clicks long.wav and waits until `seconds` of it
    //! were heard; the window's engine.
    static IMediaEngine& playLong(TFrmMain& window, double seconds) {
        IMediaEngine& engine = window.wndwsmdplyr1->engine();
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(&window));
            doubleClick(window, u"long"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(engine.position() >= seconds, 10'000);
        }();
        return engine;
    }

    //! line tells outcome for long.wav, heard from `from` seconds to well
    //! before its end.
    static void verifyHeard(const QString& line, const QString& outcome, double from) {
        QVERIFY2(line.startsWith(u"双击\t"_qs + outcome + u'（') &&
                     line.endsWith(u"/voice/long.wav"_qs),
                 qPrintable(line));
        QVERIFY2(HeardIn(line) >= from && HeardIn(line) < 2.5, qPrintable(line));
    }

    //! Double-clicks the catalogue's entry named name.
    static void doubleClick(TFrmMain& window, const QString& name) {
        VoiceListView* lv1 = window.lv1;
        for (int i = 0; i < lv1->catalogue().Items.size(); ++i) {
            if (lv1->catalogue().Items[i].Caption != name)
                continue;
            const QModelIndex item = lv1->indexOfItem(i);
            lv1->scrollTo(item);
            QTRY_VERIFY(lv1->visualRect(item).isValid());
            DoubleClick(lv1->viewport(), lv1->visualRect(item).center());
            return;
        }
        QFAIL(qPrintable(u"No entry "_qs + name));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_devices.IsValid());
        m_devices.UseForClients();
    }

    // A clip cut by the next after about a second says so, with how long
    // it sounded; the next, heard to its end, is played.
    void aCut() {
        MainWindowFixture f;
        auto window = makeWindow(f);
        IMediaEngine& engine = playLong(*window, 1.0);
        doubleClick(*window, u"short"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 10'000);
        const QStringList lines = Logged(*f.core);
        QCOMPARE(lines.size(), 2);
        // Cut after a second of its three.
        verifyHeard(lines[0], u"被打断"_qs, 1.0);
        QCOMPARE(lines[1], u"双击\t已播放\t"_qs + f.exePath + u"voice/short.mp3"_qs);
        QVERIFY(f.errors.isEmpty());
    }

    // Esc stops the clip: stopped, with how long it sounded; nothing more
    // is logged of it when it is played again from the player.
    void anEscape() {
        MainWindowFixture f;
        auto window = makeWindow(f);
        IMediaEngine& engine = playLong(*window, 0.5);
        QTest::keyClick(window->lv1, Qt::Key_Escape);
        QCOMPARE(engine.playState(), State::Stopped);
        const QStringList lines = Logged(*f.core);
        QCOMPARE(lines.size(), 1);
        verifyHeard(lines[0], u"已停止"_qs, 0.5);
        window->wndwsmdplyr1->controls().play();
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 10'000);
        QCOMPARE(Logged(*f.core), lines);
    }

    // No sound server and no ALSA device: the clip is played to nothing,
    // and the log says so.
    void noSink() {
        AlsaTestDevices none(false);
        none.UseForClients();
        MainWindowFixture f;
        auto window = makeWindow(f);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The output is looked for when the clip starts: the devices stay
        // away until it has been logged.
        doubleClick(*window, u"short"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!Logged(*f.core).isEmpty(), 10'000);
        m_devices.UseForClients();
        QCOMPARE(Logged(*f.core),
                 QStringList{u"双击\t无声音输出\t"_qs + f.exePath + u"voice/short.mp3"_qs});
    }
};

QTEST_MAIN(TestTFrmMainPlayLog)
#include "test_tfrmmain_playlog.moc"
