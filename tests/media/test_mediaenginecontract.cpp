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
        QCOMPARE(engine->playState(), State::Closed);
        QCOMPARE(engine->media(), QString());
        QVERIFY(engine->autoStart());
        QSignalSpy media(engine.get(), &IMediaEngine::mediaChanged);
        QSignalSpy states(engine.get(), &IMediaEngine::stateChanged);
        QSignalSpy durations(engine.get(), &IMediaEngine::durationChanged);

        engine->Open(clip(u"short.wav"_qs));
        QCOMPARE(engine->media(), clip(u"short.wav"_qs));
        QCOMPARE(Last<QString>(media), clip(u"short.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine->playState(), State::Playing, Timeout);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(engine->duration() - 1.0) < 0.1, Timeout);
        QVERIFY(std::abs(Last<double>(durations) - 1.0) < 0.1);
        QTRY_COMPARE_WITH_TIMEOUT(engine->playState(), State::Ended, Timeout);
        QCOMPARE(Last<State>(states), State::Ended);
        QCOMPARE(engine->media(), clip(u"short.wav"_qs));
        QVERIFY2(std::abs(engine->position() - engine->duration()) < 0.15,
                 qPrintable(QString::number(engine->position())));

        engine->play();
        QTRY_COMPARE_WITH_TIMEOUT(engine->playState(), State::Playing, Timeout);
        QVERIFY2(engine->position() < 0.9, qPrintable(QString::number(engine->position())));
        QTRY_COMPARE_WITH_TIMEOUT(engine->playState(), State::Ended, Timeout);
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
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.3, Timeout);

        engine->pause();
        QTRY_COMPARE_WITH_TIMEOUT(engine->playState(), State::Paused, Timeout);
        QCOMPARE(Last<State>(states), State::Paused);
        // Paused, the position settles where the sound stopped being heard
        // (the sound file engine hears back from its output), then holds.
        QTest::qWait(300);
        const double held = engine->position();
        QTest::qWait(400);
        QVERIFY2(std::abs(engine->position() - held) < 0.05,
                 qPrintable(u"%1 then %2"_qs.arg(held).arg(engine->position())));
        engine->play();
        QTRY_COMPARE_WITH_TIMEOUT(engine->playState(), State::Playing, Timeout);
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > held + 0.2, Timeout);

        engine->seek(2.5);
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() >= 2.5, Timeout);
        QVERIFY(Last<double>(positions) >= 2.5);

        engine->stop();
        QTRY_COMPARE_WITH_TIMEOUT(engine->playState(), State::Stopped, Timeout);
        QCOMPARE(engine->media(), clip(u"long.mp3"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() < 0.05, Timeout);
        engine->play();
        QTRY_COMPARE_WITH_TIMEOUT(engine->playState(), State::Playing, Timeout);
        QVERIFY2(engine->position() < 1.0, qPrintable(QString::number(engine->position())));

        engine->Close();
        QTRY_COMPARE_WITH_TIMEOUT(engine->playState(), State::Closed, Timeout);
        QCOMPARE(engine->media(), QString());
        QCOMPARE(Last<QString>(media), QString());
        // Without an open media the controls do nothing.
        states.clear();
        engine->play();
        engine->pause();
        engine->stop();
        QTest::qWait(200);
        QCOMPARE(engine->playState(), State::Closed);
        QCOMPARE(states.size(), 0);
    }

    // A file that cannot be decoded fails silently: the engine goes back to
    // Closed, and the next file plays.
    void undecodableFileClosesQuietly_data() { engines(); }
    void undecodableFileClosesQuietly() {
        QFETCH(QString, kind);
        const auto engine = make(kind);
        engine->Open(clip(u"notes.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine->playState(), State::Closed, Timeout);
        QTRY_COMPARE_WITH_TIMEOUT(engine->media(), QString(), Timeout);
        engine->Open(clip(u"short.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine->playState(), State::Playing, Timeout);
    }

    // Volume, mute and autoStart hold at any time and say when they change;
    // with autoStart off an opened file waits for Play.
    void settings_data() { engines(); }
    void settings() {
        QFETCH(QString, kind);
        const auto engine = make(kind);
        QSignalSpy volumes(engine.get(), &IMediaEngine::volumeChanged);
        QSignalSpy mutes(engine.get(), &IMediaEngine::muteChanged);
        engine->setVolume(30);
        engine->setMute(true);
        QTRY_COMPARE(Last<int>(volumes), 30);
        QTRY_COMPARE(Last<bool>(mutes), true);
        QCOMPARE(engine->volume(), 30);
        QVERIFY(engine->mute());

        engine->setAutoStart(false);
        QVERIFY(!engine->autoStart());
        engine->Open(clip(u"long.mp3"_qs));
        QTest::qWait(500);
        QVERIFY(engine->playState() != State::Playing);
        QVERIFY2(engine->position() < 0.05, qPrintable(QString::number(engine->position())));
        QCOMPARE(engine->media(), clip(u"long.mp3"_qs));
        engine->play();
        QTRY_COMPARE_WITH_TIMEOUT(engine->playState(), State::Playing, Timeout);
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.2, Timeout);
        QCOMPARE(engine->volume(), 30);
        QVERIFY(engine->mute());
    }
};

QTEST_GUILESS_MAIN(TestMediaEngineContract)
#include "test_mediaenginecontract.moc"
