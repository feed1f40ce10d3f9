// SPDX-License-Identifier: GPL-3.0-or-later
// The sound file engine on a real sound server: a private PulseAudio server
// with null sinks, whose monitors are recorded and read for the tones the
// test clips carry.
#include "mediatones.h"
#include "pulseserver.h"
#include "soundengine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace announcer;
using State = IMediaEngine::State;

namespace {

constexpr int Rate = MediaTones::SampleRate;
// A 10 ms window with more than this RMS has sound in it.
constexpr double Loud = 300;

QByteArray Bytes(const std::vector<std::int16_t>& samples) {
    return {reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 2)};
}

//! Seconds of sound (10 ms windows louder than Loud) in samples from `from` on.
double SoundAfter(const std::vector<std::int16_t>& samples, std::size_t from) {
    constexpr std::size_t Window = Rate / 100;
    int loud = 0;
    for (std::size_t at = from; at + Window <= samples.size(); at += Window) {
        double sum = 0;
        for (std::size_t i = at; i < at + Window; ++i)
            sum += double(samples[i]) * samples[i];
        loud += std::sqrt(sum / Window) > Loud;
    }
    return loud / 100.0;
}

QString Describe(const std::vector<std::int16_t>& samples, const QList<int>& tones) {
    return MediaTones::Describe(MediaTones::Heard(MediaTones::ToneRuns(Bytes(samples), tones)));
}

} // namespace

class TestSoundEngine : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PulseServer> m_server;
    QTemporaryDir m_dir;

    QString clip(const QString& name) const { return m_dir.filePath(name); }

    //! A recording of the default sink that is already receiving.
    std::unique_ptr<PulseServer::Recording> record(const QString& sink = u"test"_qs) {
        auto recording = m_server->Record(sink, Rate);
        if (!recording->WaitReceiving())
            return {};
        return recording;
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<PulseServer>();
        QVERIFY(m_server->IsUp());
        m_server->UseForClients();
        for (const char* ext : {"wav", "mp3", "flac", "ogg", "opus"})
            QVERIFY(MediaTones::MakeTone(clip(u"a440."_qs + QLatin1String(ext)), 440, 1));
        QVERIFY(MediaTones::MakeTone(clip(u"long440.wav"_qs), 440, 3));
        QVERIFY(MediaTones::MakeTone(clip(u"long880.wav"_qs), 880, 3));
        QVERIFY(MediaTones::MakeTone(clip(u"a880.mp3"_qs), 880, 1));
        QVERIFY(MediaTones::MakeVideo(clip(u"video.mp4"_qs), 1));
        QVERIFY(MediaTones::MakeTone(clip(u"wma.wma"_qs), 440, 1));
        QFile text(clip(u"notes.txt"_qs));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a sound\n");
    }

    void playsEachKindOfSoundFile_data() {
        QTest::addColumn<QString>("file");
        for (const char* name : {"a440.wav", "a440.mp3", "a440.flac", "a440.ogg", "a440.opus"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void playsEachKindOfSoundFile() {
        QFETCH(QString, file);
        SoundEngine engine;
        QVERIFY(engine.Available());
        auto recording = record();
        QVERIFY(recording);
        QSignalSpy states(&engine, &IMediaEngine::stateChanged);
        QVERIFY(engine.TryOpen(clip(file)));
        QCOMPARE(engine.Media(), clip(file));
        QCOMPARE(engine.PlayState(), State::Playing);
        QVERIFY2(std::abs(engine.Duration() - 1.0) < 0.1,
                 qPrintable(QString::number(engine.Duration())));
        QTRY_COMPARE_WITH_TIMEOUT(engine.PlayState(), State::Ended, 5000);
        QCOMPARE(states.size(), 2); // Playing, Ended
        QVERIFY(std::abs(engine.Position() - engine.Duration()) < 0.1);
        QCOMPARE(engine.Media(), clip(file)); // stays open at its end
        QTest::qWait(200);
        const auto heard =
            MediaTones::Heard(MediaTones::ToneRuns(Bytes(recording->Stop()), {440, 880}));
        QVERIFY2(heard.size() == 1 && heard[0].frequency == 440 &&
                     std::abs(heard[0].seconds - 1.0) < 0.15,
                 qPrintable(MediaTones::Describe(heard)));
    }

    // What it cannot play it declines, and what plays goes on.
    void declinesWhatItCannotPlay_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("text") << u"notes.txt"_qs;
        QTest::newRow("video") << u"video.mp4"_qs;
        QTest::newRow("wma") << u"wma.wma"_qs;
        QTest::newRow("missing") << u"nothing here.wav"_qs;
        QTest::newRow("empty path") << QString();
    }
    void declinesWhatItCannotPlay() {
        QFETCH(QString, file);
        SoundEngine engine;
        engine.SetVolume(0);
        QVERIFY(engine.TryOpen(clip(u"long440.wav"_qs)));
        QVERIFY(!engine.TryOpen(file.isEmpty() ? file : clip(file)));
        QCOMPARE(engine.Media(), clip(u"long440.wav"_qs));
        QCOMPARE(engine.PlayState(), State::Playing);
        if (!file.isEmpty()) {
            // Open() itself takes it as a file that cannot be decoded.
            engine.Open(clip(file));
            QCOMPARE(engine.PlayState(), State::Closed);
            QCOMPARE(engine.Media(), QString());
        }
    }

    // A new media or Close silences the one playing at once: what the server
    // held of it is dropped, not played out.
    void newMediaAndCloseSilenceTheOldAtOnce() {
        SoundEngine engine;
        auto recording = record();
        QVERIFY(recording);
        engine.Open(clip(u"long440.wav"_qs));
        QTest::qWait(700);
        engine.Open(clip(u"a880.mp3"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.PlayState(), State::Ended, 5000);
        engine.Open(clip(u"long440.wav"_qs));
        QTest::qWait(500);
        const std::size_t closedAt = recording->SoFar().size();
        engine.Close();
        QCOMPARE(engine.PlayState(), State::Closed);
        QTest::qWait(600);
        const std::vector<std::int16_t> samples = recording->Stop();
        const auto runs = MediaTones::ToneRuns(Bytes(samples), {440, 880});
        const auto heard = MediaTones::Heard(runs);
        QVERIFY2(heard.size() == 3 && heard[0].frequency == 440 && heard[1].frequency == 880 &&
                     heard[2].frequency == 440,
                 qPrintable(MediaTones::Describe(heard)));
        // The first clip stopped where the second began, without running on
        // over it for the server's buffer.
        QVERIFY2(heard[0].seconds < 0.85, qPrintable(MediaTones::Describe(heard)));
        QVERIFY2(std::abs(heard[1].seconds - 1.0) < 0.15, qPrintable(MediaTones::Describe(heard)));
        const double after = SoundAfter(samples, closedAt);
        QVERIFY2(after < 0.1, qPrintable(QString::number(after)));
    }

    // Pause is silent at once and resumes where it was heard: nothing of the
    // clip is lost to what the server held at the pause. (The test sink has
    // mixed a little ahead, which its monitor records though a flush drops
    // it from the speakers; that much may sound after the pause and again
    // after the resume.)
    void pauseIsSilentAtOnceAndResumesWhereItWasHeard() {
        SoundEngine engine;
        auto recording = record();
        QVERIFY(recording);
        engine.Open(clip(u"long440.wav"_qs));
        QTest::qWait(800);
        const std::size_t pausedAt = recording->SoFar().size();
        engine.Pause();
        QCOMPARE(engine.PlayState(), State::Paused);
        QTest::qWait(600);
        const double pausedPosition = engine.Position();
        const double during = SoundAfter(recording->SoFar(), pausedAt);
        QVERIFY2(during < 0.12, qPrintable(QString::number(during)));
        engine.Play();
        QCOMPARE(engine.PlayState(), State::Playing);
        QTRY_COMPARE_WITH_TIMEOUT(engine.PlayState(), State::Ended, 6000);
        QTest::qWait(200);
        QList<MediaTones::Run> heard; // the tone's runs, the silence between them dropped
        for (const auto& run : MediaTones::ToneRuns(Bytes(recording->Stop()), {440}))
            if (run.frequency == 440 && run.seconds >= 0.15)
                heard << run;
        const QString described =
            MediaTones::Describe(heard) + u" paused at "_qs + QString::number(pausedPosition);
        QVERIFY2(heard.size() == 2, qPrintable(described));
        // The position kept is no later than what was heard (runs are 50 ms
        // blocks), and playback goes on from exactly there.
        QVERIFY2(pausedPosition > 0.5 && pausedPosition <= heard[0].seconds + 0.025,
                 qPrintable(described));
        QVERIFY2(std::abs(heard[1].seconds - (3.0 - pausedPosition)) < 0.08, qPrintable(described));
    }

    // Stop rewinds and keeps the media; Seek moves; Play from the end
    // starts again; each change is signalled.
    void stopSeekAndEnd() {
        SoundEngine engine;
        engine.SetVolume(0);
        engine.SetAutoStart(false);
        QSignalSpy states(&engine, &IMediaEngine::stateChanged);
        QSignalSpy positions(&engine, &IMediaEngine::positionChanged);
        engine.Open(clip(u"a440.wav"_qs));
        QCOMPARE(engine.PlayState(), State::Paused);
        QTest::qWait(300);
        QCOMPARE(engine.Position(), 0.0); // not started
        engine.Seek(0.6);
        QCOMPARE(engine.Position(), 0.6);
        engine.Play();
        QTRY_COMPARE_WITH_TIMEOUT(engine.PlayState(), State::Ended, 3000);
        engine.Stop();
        QCOMPARE(engine.PlayState(), State::Stopped);
        QCOMPARE(engine.Position(), 0.0);
        QCOMPARE(engine.Media(), clip(u"a440.wav"_qs));
        engine.Seek(0.5);
        QCOMPARE(engine.PlayState(), State::Paused);
        engine.Play();
        QTRY_COMPARE_WITH_TIMEOUT(engine.PlayState(), State::Ended, 3000);
        positions.clear();
        engine.Play(); // from the end: again from the start
        QCOMPARE(engine.PlayState(), State::Playing);
        QVERIFY(!positions.isEmpty());
        QCOMPARE(positions.first().first().toDouble(), 0.0);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() > 0.3, 3000);
        engine.Seek(-5); // before the start: the start
        QVERIFY(engine.Position() < 0.1);
        engine.Close();
        QCOMPARE(engine.PlayState(), State::Closed);
        QCOMPARE(engine.Media(), QString());
        QList<State> seen;
        for (const auto& args : std::as_const(states))
            seen << args.first().value<State>();
        const QList<State> expected{State::Paused,  State::Playing, State::Ended,
                                    State::Stopped, State::Paused,  State::Playing,
                                    State::Ended,   State::Playing, State::Closed};
        QCOMPARE(seen, expected);
    }

    // The volume follows mpv's curve (level cubed) on the samples; mute is
    // silence.
    void volumeAndMute() {
        SoundEngine engine;
        auto recording = record();
        QVERIFY(recording);
        engine.SetVolume(50);
        engine.Open(clip(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.PlayState(), State::Ended, 5000);
        engine.SetMute(true);
        engine.SetVolume(100);
        engine.Open(clip(u"a880.mp3"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.PlayState(), State::Ended, 5000);
        QTest::qWait(200);
        const auto heard =
            MediaTones::Heard(MediaTones::ToneRuns(Bytes(recording->Stop()), {440, 880}));
        QVERIFY2(heard.size() == 1 && heard[0].frequency == 440,
                 qPrintable(MediaTones::Describe(heard)));
        // The tone's RMS at full volume is 32768 / 8 / sqrt(2).
        const double full = 32768.0 / 8 / std::sqrt(2.0);
        QVERIFY2(std::abs(heard[0].rms / full - 0.125) < 0.02,
                 qPrintable(QString::number(heard[0].rms)));
    }

    // "pulse/<sink>" plays on that sink; one that is gone falls back to the
    // default.
    void playsOnTheChosenSink() {
        QVERIFY(SoundEngine().PlaysOn(u"pulse/other"_qs));
        QVERIFY(!SoundEngine().PlaysOn(u"alsa/default"_qs));
        SoundEngine engine;
        auto onTest = record(u"test"_qs);
        auto onOther = record(u"other"_qs);
        QVERIFY(onTest && onOther);
        engine.SetAudioDevice(u"pulse/other"_qs);
        QCOMPARE(engine.CurrentAudioDevice(), u"pulse/other"_qs);
        engine.Open(clip(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.PlayState(), State::Ended, 5000);
        engine.SetAudioDevice(u"pulse/unplugged"_qs);
        engine.Open(clip(u"a880.mp3"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.PlayState(), State::Ended, 5000);
        QTest::qWait(200);
        QCOMPARE(Describe(onOther->Stop(), {440, 880}).section(u' ', 0, 1), u"440 Hz"_qs);
        QCOMPARE(Describe(onTest->Stop(), {440, 880}).section(u' ', 0, 1), u"880 Hz"_qs);
    }

    // A sound server that restarts under the engine: the next clip plays on
    // a new connection. With no server at all it is dropped, and the player
    // closes.
    void aRestartedServerIsReconnected() {
        SoundEngine engine;
        engine.SetVolume(0);
        engine.Open(clip(u"a440.wav"_qs)); // its stream stays for the next clip
        QTRY_COMPARE_WITH_TIMEOUT(engine.PlayState(), State::Ended, 5000);
        engine.SetVolume(100);
        m_server.reset();
        m_server = std::make_unique<PulseServer>();
        QVERIFY(m_server->IsUp());
        m_server->UseForClients();
        auto recording = record();
        QVERIFY(recording);
        engine.Open(clip(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.PlayState(), State::Ended, 5000);
        QTest::qWait(200);
        QCOMPARE(Describe(recording->Stop(), {440}).section(u' ', 0, 1), u"440 Hz"_qs);

        m_server.reset();
        engine.Open(clip(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.PlayState(), State::Closed, 5000);
        QCOMPARE(engine.Media(), QString());
        m_server = std::make_unique<PulseServer>(); // for the tests after
        m_server->UseForClients();
    }
};

QTEST_MAIN(TestSoundEngine)
#include "test_soundengine.moc"
