// SPDX-License-Identifier: GPL-3.0-or-later
// Announcements in other rooms through the sound server: two private
// PulseAudio servers on loopback, this desk's and another room's, with a
// tunnel sink from the first to the second and a sink that combines this
// desk's two cards. The window's sound output setting lists both like any
// sink; chosen there, a clip is heard on the other room's null sink, or on
// both cards at once.
#include "audiooutputdialog.h"
#include "audiooutputsetting.h"
#include "mainwindowfixture.h"
#include "mediatones.h"
#include "pulseserver.h"
#include "soundengine.h"

#include <QComboBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace announcer;

namespace {

QByteArray Bytes(const std::vector<std::int16_t>& samples) {
    return {reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 2)};
}

//! True when what was recorded is the clip's 440 Hz tone, for about its second.
bool HeardTheClip(const std::vector<std::int16_t>& samples, QString& heard) {
    const auto runs = MediaTones::Heard(MediaTones::ToneRuns(Bytes(samples), {440, 880}));
    heard = MediaTones::Describe(runs);
    return runs.size() == 1 && runs[0].frequency == 440 && std::abs(runs[0].seconds - 1) < 0.2;
}

} // namespace

class TestTFrmMainRooms : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_config;
    QTemporaryDir m_clips;
    std::unique_ptr<PulseServer> m_room;
    std::unique_ptr<PulseServer> m_desk;

    //! Chooses the sink named in the window's sound output dialog, as a
    //! user does; false when the dialog does not list it.
    static bool Choose(TFrmMain& window, const QString& name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::keySequence(&window, QKeySequence(u"Ctrl+Shift+O"_qs));
        AudioOutputDialog* dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (dialog = window.findChild<AudioOutputDialog*>()); }) ||
            !QTest::qWaitFor([&] { return dialog->listed(); }, 5000))
            return false;
        const int index = dialog->devices()->findData(name);
        if (index < 0)
            return false;
        dialog->devices()->setCurrentIndex(index);
        dialog->accept();
        return true;
    }

private Q_SLOTS:
    void initTestCase() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
        QVERIFY(MediaTones::MakeTone(m_clips.filePath(u"welcome.wav"_qs), 440, 1));
        QVERIFY(MediaTones::MakeTone(m_clips.filePath(u"long.wav"_qs), 880, 4));
        const int port = PulseServer::FreeLoopbackPort();
        QVERIFY(port > 0);
        m_room = std::make_unique<PulseServer>(
            "load-module module-native-protocol-tcp listen=127.0.0.1 port=" +
            QByteArray::number(port) + " auth-anonymous=1\n");
        QVERIFY(m_room->IsUp());
        m_desk = std::make_unique<PulseServer>();
        QVERIFY(m_desk->IsUp());
        m_desk->UseForClients();
        QVERIFY(
            m_desk->LoadModule(u"module-tunnel-sink"_qs, {u"server=tcp:127.0.0.1:%1"_qs.arg(port),
                                                          u"sink=test"_qs, u"sink_name=room2"_qs}));
        QVERIFY(m_desk->LoadModule(u"module-combine-sink"_qs,
                                   {u"sink_name=both"_qs, u"slaves=test,other"_qs,
                                    u"sink_properties=device.description=两块声卡"_qs}));
    }

    // Each output is chosen in the setting and kept, and the clip is heard
    // where it leads: the tunnel in the other room alone, the combined sink
    // on both of the desk's cards.
    void aClipIsHeardWhereTheOutputLeads_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QList<bool>>("heard"); // the room, the desk's two cards
        QTest::newRow("tunnel to another room")
            << u"pulse/room2"_qs << QList<bool>{true, false, false};
        QTest::newRow("combined sink") << u"pulse/both"_qs << QList<bool>{false, true, true};
    }
    void aClipIsHeardWhereTheOutputLeads() {
        QFETCH(QString, output);
        QFETCH(QList<bool>, heard);
        AudioOutputSetting::save(u"auto"_qs);
        MainWindowFixture f;
        f.mediaEngine = std::make_unique<SoundEngine>();
        auto window = f.Make();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // A tunnel is listed by the description it takes from the room's
        // sink ("Null Output on user@host"), so the choice goes by name.
        QVERIFY(Choose(*window, output));
        QCOMPARE(AudioOutputSetting::load(), output);

        std::unique_ptr<PulseServer::Recording> recordings[] = {
            m_room->Record(u"test"_qs, MediaTones::SampleRate),
            m_desk->Record(u"test"_qs, MediaTones::SampleRate),
            m_desk->Record(u"other"_qs, MediaTones::SampleRate)};
        for (const auto& recording : recordings)
            QVERIFY(recording->WaitReceiving());
        QVERIFY(
            f.core->playFile(m_clips.filePath(u"welcome.wav"_qs), PlayOrigin::CommandLine).ok());
        QTRY_COMPARE_WITH_TIMEOUT(f.core->mediaEngine().playState(), IMediaEngine::State::Ended,
                                  8000);
        // A tunnel's own latency before the room has heard it all.
        QTest::qWait(1000);
        for (int i = 0; i < 3; ++i) {
            QString what;
            QVERIFY2(HeardTheClip(recordings[i]->Stop(), what) == heard[i],
                     qPrintable(u"%1: %2"_qs.arg(i).arg(what)));
        }
    }

    // The room's PC switched off while a clip plays there: its tunnel sink
    // goes away, the clip comes to its end, and the next one is heard at the
    // desk (the system's default) while the setting keeps the room, shown
    // as not connected. (Last: the tunnel is gone afterwards.)
    void aRoomThatGoesAwayFallsBackToTheDesk() {
        AudioOutputSetting::save(u"auto"_qs);
        MainWindowFixture f;
        f.mediaEngine = std::make_unique<SoundEngine>();
        auto window = f.Make();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(Choose(*window, u"pulse/room2"_qs));
        IMediaEngine& engine = f.core->mediaEngine();
        QVERIFY(f.core->playFile(m_clips.filePath(u"long.wav"_qs), PlayOrigin::CommandLine).ok());
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 1, 8000);
        QVERIFY(m_desk->UnloadModule(u"module-tunnel-sink"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), IMediaEngine::State::Ended, 10000);

        auto here = m_desk->Record(u"test"_qs, MediaTones::SampleRate);
        QVERIFY(here->WaitReceiving());
        QVERIFY(
            f.core->playFile(m_clips.filePath(u"welcome.wav"_qs), PlayOrigin::CommandLine).ok());
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), IMediaEngine::State::Ended, 8000);
        QTest::qWait(300);
        QString what;
        QVERIFY2(HeardTheClip(here->Stop(), what), qPrintable(what));

        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keySequence(window.get(), QKeySequence(u"Ctrl+Shift+O"_qs));
        AudioOutputDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<AudioOutputDialog*>()));
        QTRY_VERIFY_WITH_TIMEOUT(dialog->listed(), 5000);
        QCOMPARE(dialog->devices()->currentText(), u"pulse/room2（未连接）"_qs);
        dialog->reject();
        QCOMPARE(AudioOutputSetting::load(), u"pulse/room2"_qs);
    }
};

QTEST_MAIN(TestTFrmMainRooms)
#include "test_tfrmmain_rooms.moc"
