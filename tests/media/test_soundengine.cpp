// SPDX-License-Identifier: GPL-3.0-or-later
// The sound file engine on a real sound server: a private PulseAudio server
// with null sinks, whose monitors are recorded and read for the tones the
// test clips carry.
#include "mediatones.h"
#include "pulseserver.h"
#include "soundengine.h"

#include <QFile>
#include <QProcess>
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

// The other program's music.
constexpr int MusicTone = 220;

//! How loud the music was in the last half second recorded (the amplitude
//! of its tone).
double MusicLevel(const std::vector<std::int16_t>& samples) {
    constexpr int Window = Rate / 2;
    if (samples.size() < std::size_t(Window))
        return 0;
    const double power =
        MediaTones::Power(samples.data() + samples.size() - Window, Window, MusicTone);
    return 2 * std::sqrt(power) / Window;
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
        auto recording = record();
        QVERIFY(recording);
        QSignalSpy states(&engine, &IMediaEngine::stateChanged);
        QVERIFY(engine.tryOpen(clip(file)));
        QCOMPARE(engine.media(), clip(file));
        QCOMPARE(engine.playState(), State::Playing);
        QVERIFY2(std::abs(engine.duration() - 1.0) < 0.1,
                 qPrintable(QString::number(engine.duration())));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        QCOMPARE(states.size(), 2); // Playing, Ended
        QVERIFY(std::abs(engine.position() - engine.duration()) < 0.1);
        QCOMPARE(engine.media(), clip(file)); // stays open at its end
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
        engine.setVolume(0);
        QVERIFY(engine.tryOpen(clip(u"long440.wav"_qs)));
        QVERIFY(!engine.tryOpen(file.isEmpty() ? file : clip(file)));
        QCOMPARE(engine.media(), clip(u"long440.wav"_qs));
        QCOMPARE(engine.playState(), State::Playing);
        if (!file.isEmpty()) {
            // Open() itself takes it as a file that cannot be decoded.
            engine.Open(clip(file));
            QCOMPARE(engine.playState(), State::Closed);
            QCOMPARE(engine.media(), QString());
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
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        engine.Open(clip(u"long440.wav"_qs));
        QTest::qWait(500);
        const std::size_t closedAt = recording->SoFar().size();
        engine.Close();
        QCOMPARE(engine.playState(), State::Closed);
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
        engine.pause();
        QCOMPARE(engine.playState(), State::Paused);
        QTest::qWait(600);
        const double pausedPosition = engine.position();
        const double during = SoundAfter(recording->SoFar(), pausedAt);
        QVERIFY2(during < 0.12, qPrintable(QString::number(during)));
        engine.play();
        QCOMPARE(engine.playState(), State::Playing);
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 6000);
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
        engine.setVolume(0);
        engine.setAutoStart(false);
        QSignalSpy states(&engine, &IMediaEngine::stateChanged);
        QSignalSpy positions(&engine, &IMediaEngine::positionChanged);
        engine.Open(clip(u"a440.wav"_qs));
        QCOMPARE(engine.playState(), State::Paused);
        QTest::qWait(300);
        QCOMPARE(engine.position(), 0.0); // not started
        engine.seek(0.6);
        QCOMPARE(engine.position(), 0.6);
        engine.play();
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 3000);
        engine.stop();
        QCOMPARE(engine.playState(), State::Stopped);
        QCOMPARE(engine.position(), 0.0);
        QCOMPARE(engine.media(), clip(u"a440.wav"_qs));
        engine.seek(0.5);
        QCOMPARE(engine.playState(), State::Paused);
        engine.play();
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 3000);
        positions.clear();
        engine.play(); // from the end: again from the start
        QCOMPARE(engine.playState(), State::Playing);
        QVERIFY(!positions.isEmpty());
        QCOMPARE(positions.first().first().toDouble(), 0.0);
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.3, 3000);
        engine.seek(-5); // before the start: the start
        QVERIFY(engine.position() < 0.1);
        engine.Close();
        QCOMPARE(engine.playState(), State::Closed);
        QCOMPARE(engine.media(), QString());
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
        engine.setVolume(50);
        engine.Open(clip(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        engine.setMute(true);
        engine.setVolume(100);
        engine.Open(clip(u"a880.mp3"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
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
    // default, as does a name of an output not played on here, and ALSA's
    // default names the server's default.
    void playsOnTheChosenSink() {
        QVERIFY(SoundEngine().playsOn(u"pulse/other"_qs));
        QVERIFY(SoundEngine().playsOn(u"jack"_qs));
        SoundEngine engine;
        auto onTest = record(u"test"_qs);
        auto onOther = record(u"other"_qs);
        QVERIFY(onTest && onOther);
        engine.setAudioDevice(u"pulse/other"_qs);
        QCOMPARE(engine.currentAudioDevice(), u"pulse/other"_qs);
        engine.Open(clip(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        for (const QString& device : {u"pulse/unplugged"_qs, u"jack"_qs, u"alsa/default"_qs}) {
            engine.setAudioDevice(device);
            engine.Open(clip(u"a880.mp3"_qs));
            QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        }
        QTest::qWait(200);
        QCOMPARE(Describe(onOther->Stop(), {440, 880}).section(u' ', 0, 1), u"440 Hz"_qs);
        const QList<MediaTones::Run> onDefault =
            MediaTones::Heard(MediaTones::ToneRuns(Bytes(onTest->Stop()), {440, 880}));
        double seconds = 0; // the three 880 Hz clips
        for (const MediaTones::Run& run : onDefault)
            seconds += run.frequency == 880 ? run.seconds : -10;
        QVERIFY2(std::abs(seconds - 3.0) < 0.2, qPrintable(MediaTones::Describe(onDefault)));
    }

    // A sound server that restarts under the engine: the next clip plays on
    // a new connection. With no server at all the clip goes on to no output
    // (as if heard, and said so once); a server that comes up after that is
    // used for the next clip.
    void aRestartedServerIsReconnected() {
        SoundEngine engine;
        engine.setVolume(0);
        engine.Open(clip(u"a440.wav"_qs)); // its stream stays for the next clip
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        engine.setVolume(100);
        m_server.reset();
        m_server = std::make_unique<PulseServer>();
        QVERIFY(m_server->IsUp());
        m_server->UseForClients();
        auto recording = record();
        QVERIFY(recording);
        engine.Open(clip(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        QTest::qWait(200);
        QCOMPARE(Describe(recording->Stop(), {440}).section(u' ', 0, 1), u"440 Hz"_qs);

        m_server.reset();
        QSignalSpy noOutput(&engine, &IMediaEngine::noSoundOutput);
        engine.Open(clip(u"a440.wav"_qs));
        QCOMPARE(engine.playState(), State::Playing);
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        QCOMPARE(noOutput.size(), 1);
        QCOMPARE(noOutput.first().first().toString(), clip(u"a440.wav"_qs));
        QVERIFY2(engine.position() > 0.9, qPrintable(QString::number(engine.position())));

        m_server = std::make_unique<PulseServer>(); // comes up late
        QVERIFY(m_server->IsUp());
        m_server->UseForClients();
        recording = record();
        QVERIFY(recording);
        engine.Open(clip(u"a880.mp3"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        QTest::qWait(200);
        QCOMPARE(Describe(recording->Stop(), {880}).section(u' ', 0, 1), u"880 Hz"_qs);
        QCOMPARE(noOutput.size(), 1);
    }

    // A server that hangs neither holds the engine up nor keeps it from
    // going: a clip finds no output within the connection's time limit and
    // goes on to no output; one that hangs while a clip plays is a stall.
    // Once the server answers again, the next clip is heard.
    void aHungServerIsPassedByAndUsedAgain() {
        m_server->Hang();
        {
            SoundEngine engine;
            QSignalSpy noOutput(&engine, &IMediaEngine::noSoundOutput);
            engine.Open(clip(u"a440.wav"_qs));
            QTRY_COMPARE_WITH_TIMEOUT(noOutput.size(), 1, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
            engine.Open(clip(u"long440.wav"_qs)); // gone with the engine
        }
        m_server->Resume();
        SoundEngine engine;
        QSignalSpy noOutput(&engine, &IMediaEngine::noSoundOutput);
        auto recording = record();
        QVERIFY(recording);
        engine.Open(clip(u"long880.wav"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(SoundAfter(recording->SoFar(), 0) > 0.3, 3000);
        m_server->Hang();
        QTRY_COMPARE_WITH_TIMEOUT(noOutput.size(), 1, 5000);
        m_server->Resume();
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 6000);
        const std::size_t before = recording->SoFar().size();
        engine.Open(clip(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        QTest::qWait(200);
        const std::vector<std::int16_t> all = recording->Stop();
        const std::vector<std::int16_t> after(all.begin() + qsizetype(before), all.end());
        QCOMPARE(Describe(after, {440, 880}).section(u' ', 0, 1), u"440 Hz"_qs);
        QCOMPARE(noOutput.size(), 1);
    }

    // While no clip plays the program holds no running stream on the server:
    // with the ducking module loaded, another program's music is lowered
    // while a clip plays and comes back once it has ended.
    void idleHoldsNoRunningStreamSoOtherMusicComesBack() {
        QVERIFY(m_server->LoadModule(
            u"module-role-ducking"_qs,
            {u"trigger_roles=announcement"_qs, u"ducking_roles=music"_qs, u"volume=30%"_qs}));
        QVERIFY(MediaTones::MakeTone(clip(u"music.wav"_qs), MusicTone, 30));
        QProcess music;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PULSE_SERVER"_qs, QString::fromLocal8Bit(m_server->Address()));
        music.setProcessEnvironment(env);
        music.start(u"paplay"_qs, {u"--property=media.role=music"_qs, u"--device=test"_qs,
                                   clip(u"music.wav"_qs)});
        QVERIFY(music.waitForStarted());
        auto recording = record();
        QVERIFY(recording);
        // The program's role, as the program gives it to every stream.
        qputenv("PULSE_PROP_OVERRIDE", "media.role=announcement");
        SoundEngine engine;
        QTest::qWait(1500); // its stream is made, and held
        const int before = m_server->RunningStreamsOfThisProcess();
        const double musicBefore = MusicLevel(recording->SoFar());
        engine.Open(clip(u"long880.wav"_qs));
        QTest::qWait(1500);
        const int during = m_server->RunningStreamsOfThisProcess();
        const double musicDuring = MusicLevel(recording->SoFar());
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        QTest::qWait(3000);
        const int after = m_server->RunningStreamsOfThisProcess();
        const double musicAfter = MusicLevel(recording->SoFar());
        music.kill();
        music.waitForFinished();
        qunsetenv("PULSE_PROP_OVERRIDE");
        const QString figures = u"running streams %1 / %2 / %3, music %4 / %5 / %6"_qs.arg(before)
                                    .arg(during)
                                    .arg(after)
                                    .arg(musicBefore, 0, 'f', 0)
                                    .arg(musicDuring, 0, 'f', 0)
                                    .arg(musicAfter, 0, 'f', 0);
        qInfo().noquote() << "before / during / 3 s after the clip:" << figures;
        QVERIFY2(before == 0 && during == 1 && after == 0, qPrintable(figures));
        QVERIFY2(musicDuring < 0.5 * musicBefore, qPrintable(figures));
        QVERIFY2(musicAfter > 0.8 * musicBefore, qPrintable(figures));
    }

    // The outputs are the server's sinks; the output chosen is found among
    // them (or is gone); the test sound plays on the one asked for, beside
    // the clip that plays.
    void listsTheSinksAndPlaysATestSound() {
        SoundEngine engine;
        QList<IMediaEngine::AudioDevice> devices;
        QString current = u"-"_qs;
        connect(&engine, &IMediaEngine::audioDevicesListed,
                [&](const auto& listed, const QString& resolved) {
                    devices = listed;
                    current = resolved;
                });
        engine.setAudioDevice(u"pipewire/other"_qs); // another program's name of the sink
        engine.listAudioDevices();
        QTRY_VERIFY_WITH_TIMEOUT(!devices.isEmpty(), 5000);
        QStringList names;
        for (const IMediaEngine::AudioDevice& device : std::as_const(devices))
            names << device.name;
        QCOMPARE(names, (QStringList{u"auto"_qs, u"pulse/test"_qs, u"pulse/other"_qs}));
        QVERIFY(!devices[1].description.isEmpty());
        QCOMPARE(current, u"pulse/other"_qs);
        devices.clear();
        engine.setAudioDevice(u"pulse/unplugged"_qs);
        engine.listAudioDevices();
        QTRY_VERIFY_WITH_TIMEOUT(!devices.isEmpty(), 5000);
        QCOMPARE(current, QString());

        auto onOther = record(u"other"_qs);
        QVERIFY(onOther);
        QSignalSpy finished(&engine, &IMediaEngine::testSoundFinished);
        QVERIFY(engine.playTestSound(u"pulse/other"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
        QCOMPARE(finished.first().at(0).toString(), u"pulse/other"_qs);
        QVERIFY(finished.first().at(1).toBool());
        QTest::qWait(200);
        const double heard = SoundAfter(onOther->Stop(), 0);
        QVERIFY2(heard > 0.3 && heard < 0.6, qPrintable(QString::number(heard)));
    }
};

QTEST_MAIN(TestSoundEngine)
#include "test_soundengine.moc"
