// SPDX-License-Identifier: GPL-3.0-or-later
// What every media engine promises the player (IMediaEngine), asked of both
// real engines with the same calls: the sound file engine on a private
// PulseAudio server, and the engine over libmpv playing in real time into
// nothing. Each case runs once per engine.
#include "mediatones.h"
#include "mpvengine.h"
#include "pulseserver.h"
#include "soundengine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace announcer;
using State = IMediaEngine::State;

namespace {

constexpr int Timeout = 10000;

//! The last value a signal of one argument carried.
template <class T> T Last(const QSignalSpy& spy) {
    return spy.isEmpty() ? T{} : spy.last().at(0).value<T>();
}

} // namespace

class TestMediaEngineContract : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PulseServer> m_server;
    QTemporaryDir m_dir;

    QString clip(const QString& name) const { return m_dir.filePath(name); }

    //! The engine the row names.
    static std::unique_ptr<IMediaEngine> make(const QString& kind) {
        if (kind == u"sound")
            return std::make_unique<SoundEngine>();
        MpvOptions options;
        options.audioOutput = u"null"_qs;
        options.videoOutput = u"null"_qs;
        return std::make_unique<MpvEngine>(options);
    }

    static void engines() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("sound file engine") << u"sound"_qs;
        QTest::newRow("libmpv") << u"mpv"_qs;
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<PulseServer>();
        QVERIFY(m_server->IsUp());
        m_server->UseForClients();
        QVERIFY(MediaTones::MakeTone(clip(u"short.wav"_qs), 440, 1));
        QVERIFY(MediaTones::MakeTone(clip(u"long.mp3"_qs), 880, 4));
        QFile text(clip(u"notes.wav"_qs));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a sound, whatever its name\n");
    }

    // Nothing open at first; an opened file starts (autoStart is on), says
    // its length and plays to its end, where it stays open; Play from the
    // end starts it again from its beginning.
    void opensPlaysAndEnds_data() { engines(); }
    void opensPlaysAndEnds() {
        QFETCH(QString, kind);
        const auto engine = make(kind);
        QCOMPARE(engine->PlayState(), State::Closed);
        QCOMPARE(engine->Media(), QString());
        QVERIFY(engine->AutoStart());
        QSignalSpy media(engine.get(), &IMediaEngine::mediaChanged);
        QSignalSpy states(engine.get(), &IMediaEngine::stateChanged);
        QSignalSpy durations(engine.get(), &IMediaEngine::durationChanged);

        engine->Open(clip(u"short.wav"_qs));
        QCOMPARE(engine->Media(), clip(u"short.wav"_qs));
        QCOMPARE(Last<QString>(media), clip(u"short.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine->PlayState(), State::Playing, Timeout);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(engine->Duration() - 1.0) < 0.1, Timeout);
        QVERIFY(std::abs(Last<double>(durations) - 1.0) < 0.1);
        QTRY_COMPARE_WITH_TIMEOUT(engine->PlayState(), State::Ended, Timeout);
        QCOMPARE(Last<State>(states), State::Ended);
        QCOMPARE(engine->Media(), clip(u"short.wav"_qs));
        QVERIFY2(std::abs(engine->Position() - engine->Duration()) < 0.15,
                 qPrintable(QString::number(engine->Position())));

        engine->Play();
        QTRY_COMPARE_WITH_TIMEOUT(engine->PlayState(), State::Playing, Timeout);
        QVERIFY2(engine->Position() < 0.9, qPrintable(QString::number(engine->Position())));
        QTRY_COMPARE_WITH_TIMEOUT(engine->PlayState(), State::Ended, Timeout);
    }

    // Pause holds the position, Play goes on from it, Seek moves it, Stop
    // rewinds to the start and keeps the media open, Play after a stop
    // starts from the beginning, Close releases the media.
    void pauseSeekStopClose_data() { engines(); }
    void pauseSeekStopClose() {
        QFETCH(QString, kind);
        const auto engine = make(kind);
        QSignalSpy media(engine.get(), &IMediaEngine::mediaChanged);
        QSignalSpy states(engine.get(), &IMediaEngine::stateChanged);
        QSignalSpy positions(engine.get(), &IMediaEngine::positionChanged);
        engine->Open(clip(u"long.mp3"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(engine->Position() > 0.3, Timeout);

        engine->Pause();
        QTRY_COMPARE_WITH_TIMEOUT(engine->PlayState(), State::Paused, Timeout);
        QCOMPARE(Last<State>(states), State::Paused);
        // Paused, the position settles where the sound stopped being heard
        // (the sound file engine hears back from its output), then holds.
        QTest::qWait(300);
        const double held = engine->Position();
        QTest::qWait(400);
        QVERIFY2(std::abs(engine->Position() - held) < 0.05,
                 qPrintable(u"%1 then %2"_qs.arg(held).arg(engine->Position())));
        engine->Play();
        QTRY_COMPARE_WITH_TIMEOUT(engine->PlayState(), State::Playing, Timeout);
        QTRY_VERIFY_WITH_TIMEOUT(engine->Position() > held + 0.2, Timeout);

        engine->Seek(2.5);
        QTRY_VERIFY_WITH_TIMEOUT(engine->Position() >= 2.5, Timeout);
        QVERIFY(Last<double>(positions) >= 2.5);

        engine->Stop();
        QTRY_COMPARE_WITH_TIMEOUT(engine->PlayState(), State::Stopped, Timeout);
        QCOMPARE(engine->Media(), clip(u"long.mp3"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(engine->Position() < 0.05, Timeout);
        engine->Play();
        QTRY_COMPARE_WITH_TIMEOUT(engine->PlayState(), State::Playing, Timeout);
        QVERIFY2(engine->Position() < 1.0, qPrintable(QString::number(engine->Position())));

        engine->Close();
        QTRY_COMPARE_WITH_TIMEOUT(engine->PlayState(), State::Closed, Timeout);
        QCOMPARE(engine->Media(), QString());
        QCOMPARE(Last<QString>(media), QString());
        // Without an open media the controls do nothing.
        states.clear();
        engine->Play();
        engine->Pause();
        engine->Stop();
        QTest::qWait(200);
        QCOMPARE(engine->PlayState(), State::Closed);
        QCOMPARE(states.size(), 0);
    }

    // A file that cannot be decoded fails silently: the engine goes back to
    // Closed, and the next file plays.
    void undecodableFileClosesQuietly_data() { engines(); }
    void undecodableFileClosesQuietly() {
        QFETCH(QString, kind);
        const auto engine = make(kind);
        engine->Open(clip(u"notes.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine->PlayState(), State::Closed, Timeout);
        QTRY_COMPARE_WITH_TIMEOUT(engine->Media(), QString(), Timeout);
        engine->Open(clip(u"short.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine->PlayState(), State::Playing, Timeout);
    }

    // Volume, mute and autoStart hold at any time and say when they change;
    // with autoStart off an opened file waits for Play.
    void settings_data() { engines(); }
    void settings() {
        QFETCH(QString, kind);
        const auto engine = make(kind);
        QSignalSpy volumes(engine.get(), &IMediaEngine::volumeChanged);
        QSignalSpy mutes(engine.get(), &IMediaEngine::muteChanged);
        engine->SetVolume(30);
        engine->SetMute(true);
        QTRY_COMPARE(Last<int>(volumes), 30);
        QTRY_COMPARE(Last<bool>(mutes), true);
        QCOMPARE(engine->Volume(), 30);
        QVERIFY(engine->Mute());

        engine->SetAutoStart(false);
        QVERIFY(!engine->AutoStart());
        engine->Open(clip(u"long.mp3"_qs));
        QTest::qWait(500);
        QVERIFY(engine->PlayState() != State::Playing);
        QVERIFY2(engine->Position() < 0.05, qPrintable(QString::number(engine->Position())));
        QCOMPARE(engine->Media(), clip(u"long.mp3"_qs));
        engine->Play();
        QTRY_COMPARE_WITH_TIMEOUT(engine->PlayState(), State::Playing, Timeout);
        QTRY_VERIFY_WITH_TIMEOUT(engine->Position() > 0.2, Timeout);
        QCOMPARE(engine->Volume(), 30);
        QVERIFY(engine->Mute());
    }
};

QTEST_GUILESS_MAIN(TestMediaEngineContract)
#include "test_mediaenginecontract.moc"
