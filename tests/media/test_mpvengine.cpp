// SPDX-License-Identifier: GPL-3.0-or-later
#include "exception.h"
#include "mediatones.h"
#include "mpvaudiooutput.h"
#include "mpvengine.h"
#include "mpvvideowidget.h"
#include "testfiles.h"
#include "twindowsmediaplayer.h"
#include "xvfbserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <mpv/client.h>

#include <clocale>

using namespace announcer;

using namespace MediaTones;
using State = IMediaEngine::State;

namespace {

// Plays in real time into nothing: positions and states move as for a listener.
MpvOptions NullOutput() {
    MpvOptions options;
    options.audioOutput = u"null"_qs;
    options.videoOutput = u"null"_qs;
    return options;
}

QList<State> States(const QSignalSpy& spy) {
    QList<State> states;
    for (const QList<QVariant>& args : spy)
        states << args.at(0).value<State>();
    return states;
}

} // namespace

// MpvEngine against the real libmpv: its state machine, errors, a machine
// without a sound device, and the player's bar following the real engine.
class TestMpvEngine : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // The options reach the engine module whole through the loader, which
    // reads none of them: every field, a map that names none (the program's
    // defaults), and names that are not ours passed over.
    void optionsCrossTheModuleWhole() {
        MpvOptions options;
        options.audioOutput = u"pcm"_qs;
        options.pcmFile = u"/tmp/heard.pcm"_qs;
        options.pcmAppend = true;
        options.videoOutput = u"null"_qs;
        options.warmUp = false;
        options.videoReleaseMs = 100;
        options.extra = {{u"audio-buffer"_qs, u"0.1"_qs}, {u"cache"_qs, u"no"_qs}};
        QCOMPARE(MpvOptions::fromMap(options.toMap()), options);
        QCOMPARE(MpvOptions::fromMap({}), MpvOptions{});
        QCOMPARE(MpvOptions::fromMap({{u"ao"_qs, u"pcm"_qs}}), MpvOptions{});
    }

    void initTestCase() {
        QLoggingCategory::setFilterRules(u"announcer.*.info=true"_qs);
        QVERIFY(m_dir.isValid());
        QVERIFY(MakeTone(Path(u"tone3.wav"_qs), 440, 3));
        QVERIFY(MakeTone(Path(u"tone2.mp3"_qs), 880, 2));
        QVERIFY(MakeTone(Path(u"long.wav"_qs), 440, 30));
        for (const char* ext : {"flac", "ogg", "opus"})
            QVERIFY(MakeTone(Path(u"tone1."_qs + QLatin1String(ext)), 880, 1));
        QVERIFY(MakeVideo(Path(u"video.mp4"_qs), 2));
        QFile broken(Path(u"broken.wma"_qs));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
    }

    // The audio output is the sound system the machine has: a sound server
    // by its socket (or its address in the environment), the kernel's
    // playback devices, else nothing. Runtime folders and devices live under
    // a folder of the test's own.
    void audioOutputFromWhatTheMachineHas_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("expected");
        const QStringList none;
        const QStringList xdg{u"XDG_RUNTIME_DIR=run/user/1000"_qs};
        QTest::newRow("nothing") << none << xdg << u"null"_qs;
        QTest::newRow("no runtime folder")
            << QStringList{u"run/user/1000/pulse/native"_qs} << none << u"null"_qs;
        QTest::newRow("PulseAudio server")
            << QStringList{u"run/user/1000/pulse/native"_qs} << xdg << u"pulse"_qs;
        QTest::newRow("PulseAudio by address")
            << none << QStringList{u"PULSE_SERVER=tcp:host"_qs} << u"pulse"_qs;
        QTest::newRow("system-wide PulseAudio")
            << QStringList{u"run/pulse/native"_qs} << none << u"pulse"_qs;
        QTest::newRow("PipeWire") << QStringList{u"run/user/1000/pipewire-0"_qs} << xdg
                                  << u"pipewire"_qs;
        QTest::newRow("PipeWire, another remote")
            << QStringList{u"run/user/1000/pw-b"_qs}
            << QStringList{u"XDG_RUNTIME_DIR=run/user/1000"_qs, u"PIPEWIRE_REMOTE=pw-b"_qs}
            << u"pipewire"_qs;
        QTest::newRow("ALSA playback device")
            << QStringList{u"dev/snd/pcmC0D0p"_qs, u"dev/snd/controlC0"_qs} << xdg << u"alsa"_qs;
        QTest::newRow("ALSA capture only")
            << QStringList{u"dev/snd/pcmC0D0c"_qs, u"dev/snd/controlC0"_qs} << xdg << u"null"_qs;
        QTest::newRow("all three, servers first")
            << QStringList{u"dev/snd/pcmC1D3p"_qs, u"run/user/1000/pipewire-0"_qs,
                           u"run/user/1000/pulse/native"_qs}
            << xdg << u"pulse,pipewire,alsa"_qs;
    }
    void audioOutputFromWhatTheMachineHas() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, environment);
        QFETCH(QString, expected);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        for (const QString& file : files) {
            QVERIFY(QDir(root.path()).mkpath(QFileInfo(file).path()));
            QFile f(root.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment env;
        for (const QString& pair : environment) {
            QString value = pair.section(u'=', 1);
            if (pair.startsWith(u"XDG_RUNTIME_DIR="_qs))
                value = root.filePath(value);
            env.insert(pair.section(u'=', 0, 0), value);
        }
        QCOMPARE(MpvAudioOutput::pick(env, root.path()), expected);
    }

    // The warm-up at start plays silence and reports nothing; a file opened
    // while it runs, or after it, is heard whole.
    void warmUpIsSilentAndUnreported() {
        for (const bool openAtOnce : {true, false}) {
            const QString pcm = Path(u"warmup-%1.pcm"_qs.arg(openAtOnce));
            MpvOptions options = PcmOptions(pcm);
            options.warmUp = true;
            auto engine = std::make_unique<MpvEngine>(options);
            QSignalSpy states(engine.get(), &IMediaEngine::stateChanged);
            QSignalSpy media(engine.get(), &IMediaEngine::mediaChanged);
            QSignalSpy duration(engine.get(), &IMediaEngine::durationChanged);
            if (!openAtOnce) {
                QTest::qWait(1500);
                QCOMPARE(states.count(), 0);
                QCOMPARE(media.count(), 0);
                QCOMPARE(duration.count(), 0);
                QCOMPARE(engine->playState(), State::Closed);
            }
            engine->Open(Path(u"tone2.mp3"_qs));
            QTRY_COMPARE_WITH_TIMEOUT(engine->playState(), State::Ended, 10000);
            QCOMPARE(media.count(), 1);
            engine.reset();

            QList<Run> runs = ToneRuns(ReadFile(pcm), {440, 880});
            if (!runs.isEmpty() && runs.first().frequency == 0)
                runs.removeFirst();
            QVERIFY2(!runs.isEmpty() && runs.first().frequency == 880 &&
                         std::abs(runs.first().seconds - 2) < 0.2,
                     openAtOnce ? "opened during the warm-up" : "opened after the warm-up");
            QVERIFY(runs.size() == 1 || (runs.size() == 2 && runs[1].frequency == 0));
        }
    }

    // The formats the voice list takes beside wave, WMA and MP3 are heard
    // whole: FLAC, Ogg Vorbis and Opus.
    void playsFlacOggAndOpus_data() {
        QTest::addColumn<QString>("file");
        for (const char* name : {"tone1.flac", "tone1.ogg", "tone1.opus"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void playsFlacOggAndOpus() {
        QFETCH(QString, file);
        const QString pcm = Path(file + u".pcm"_qs);
        {
            MpvEngine engine(PcmOptions(pcm));
            engine.Open(Path(file));
            QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 10000);
        }
        const QList<Run> heard = Heard(ToneRuns(ReadFile(pcm), {440, 880}));
        QVERIFY2(heard.size() == 1 && heard[0].frequency == 880 &&
                     std::abs(heard[0].seconds - 1) < 0.15,
                 qPrintable(Describe(heard)));
    }

    void lifecycle() {
        MpvEngine engine(NullOutput());
        QSignalSpy states(&engine, &IMediaEngine::stateChanged);
        const QString tone = Path(u"tone3.wav"_qs);

        engine.Open(tone);
        QCOMPARE(engine.media(), tone);
        QCOMPARE(engine.playState(), State::Opening);
        QTRY_COMPARE(engine.playState(), State::Playing);
        QTRY_VERIFY(engine.position() > 0.3);
        QVERIFY(std::abs(engine.duration() - 3) < 0.05);
        QVERIFY(!engine.hasVideo());

        engine.pause();
        QCOMPARE(engine.playState(), State::Paused);
        QTest::qWait(100);
        const double paused = engine.position();
        QTest::qWait(500); // at most what was buffered is still reported
        QVERIFY2(engine.position() < paused + 0.1, qPrintable(QString::number(engine.position())));

        engine.play();
        QCOMPARE(engine.playState(), State::Playing);
        QTRY_VERIFY(engine.position() > paused + 0.1);

        // Stop rewinds and keeps the media open.
        engine.stop();
        QCOMPARE(engine.playState(), State::Stopped);
        QCOMPARE(engine.position(), 0.0);
        QTest::qWait(300);
        QCOMPARE(engine.playState(), State::Stopped);
        QVERIFY(engine.position() < 0.05);
        QCOMPARE(engine.media(), tone);
        engine.play();
        QTRY_VERIFY(engine.position() > 0.1);
        QVERIFY(engine.position() < 1);

        // At its end the media stays open; Play starts it again.
        engine.seek(2.7);
        QTRY_COMPARE(engine.playState(), State::Ended);
        QCOMPARE(engine.media(), tone);
        engine.play();
        QTRY_COMPARE(engine.playState(), State::Playing);
        QTRY_VERIFY(engine.position() > 0);
        QVERIFY(engine.position() < 1);

        engine.Close();
        QCOMPARE(engine.playState(), State::Closed);
        QCOMPARE(engine.media(), QString());
        QCOMPARE(engine.position(), 0.0);
        QCOMPARE(engine.duration(), 0.0);
        // Without a media these do nothing.
        engine.play();
        engine.pause();
        engine.stop();
        engine.seek(1);
        QTest::qWait(200);
        QCOMPARE(engine.playState(), State::Closed);

        QCOMPARE(States(states), (QList<State>{State::Opening, State::Playing, State::Paused,
                                               State::Playing, State::Stopped, State::Playing,
                                               State::Ended, State::Playing, State::Closed}));
    }

    // A media replaced while it plays: the new one runs from its own start.
    void openReplacesPlayingMedia() {
        MpvEngine engine(NullOutput());
        engine.Open(Path(u"long.wav"_qs));
        QTRY_VERIFY(engine.position() > 1);
        engine.Open(Path(u"tone2.mp3"_qs));
        QCOMPARE(engine.media(), Path(u"tone2.mp3"_qs));
        QTRY_COMPARE(engine.playState(), State::Playing);
        QTRY_VERIFY(std::abs(engine.duration() - 2) < 0.1);
        QVERIFY(engine.position() < 0.5);
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
    }

    void autoStartOffOpensPaused() {
        MpvEngine engine(NullOutput());
        engine.setAutoStart(false);
        engine.Open(Path(u"tone3.wav"_qs));
        QTRY_COMPARE(engine.playState(), State::Paused);
        QTest::qWait(300);
        QCOMPARE(engine.position(), 0.0);
        engine.play();
        QTRY_VERIFY(engine.position() > 0.1);
    }

    void unplayableFilesFailQuietly_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("not a media file") << u"broken.wma"_qs;
        QTest::newRow("missing") << u"missing.mp3"_qs;
    }
    void unplayableFilesFailQuietly() {
        QFETCH(QString, name);
        MpvEngine engine(NullOutput());
        QSignalSpy media(&engine, &IMediaEngine::mediaChanged);
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(u"^Not played: .*/"_qs + name + u" - "_qs));
        engine.Open(Path(name));
        QTRY_COMPARE(engine.playState(), State::Closed);
        QCOMPARE(engine.media(), QString());
        QCOMPARE(media.size(), 2);
        QCOMPARE(media.last().at(0).toString(), QString());
    }

    void volumeAndMute() {
        MpvEngine engine(NullOutput());
        QSignalSpy volumes(&engine, &IMediaEngine::volumeChanged);
        engine.setVolume(30);
        engine.setVolume(150); // beyond the range: the loudest
        engine.setVolume(-5);
        engine.setMute(true);
        QCOMPARE(engine.volume(), 0);
        QVERIFY(engine.mute());
        double volume = -1;
        int mute = 0;
        QCOMPARE(mpv_get_property(engine.handle(), "volume", MPV_FORMAT_DOUBLE, &volume), 0);
        QCOMPARE(mpv_get_property(engine.handle(), "mute", MPV_FORMAT_FLAG, &mute), 0);
        QCOMPARE(volume, 0.0);
        QCOMPARE(mute, 1);
        QTest::qWait(100); // mpv's own reports of the same values add nothing
        QCOMPARE(volumes.size(), 3);
        QCOMPARE(volumes.at(1).at(0).toInt(), 100);
    }

    void refusedOptionsRaiseMpvsError_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("error");
        QTest::newRow("unknown option")
            << u"no-such-option"_qs << u"1"_qs << int(MPV_ERROR_OPTION_NOT_FOUND);
        QTest::newRow("bad value") << u"volume"_qs << u"loud"_qs << int(MPV_ERROR_OPTION_ERROR);
    }
    void refusedOptionsRaiseMpvsError() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, error);
        MpvOptions options = NullOutput();
        options.extra = {{name, value}};
        try {
            MpvEngine engine(options);
            QFAIL("no error");
        } catch (const EMediaError& e) {
            QVERIFY2(e.message().contains(name), qPrintable(e.message()));
            QVERIFY2(e.message().endsWith(QString::fromUtf8(mpv_error_string(error))),
                     qPrintable(e.message()));
        }
    }

    // QApplication set the user's locale; a decimal comma must not stop mpv.
    //! The outputs the real engine lists: the system's default first, each
    //! one selectable by its name; a name it does not list falls back to the
    //! default, and a file still plays after a change of output.
    void audioDevices() {
        MpvEngine engine(NullOutput());
        const QList<IMediaEngine::AudioDevice> devices = engine.audioDevices();
        QVERIFY(!devices.isEmpty());
        QCOMPARE(devices.first().name, u"auto"_qs);
        QCOMPARE(engine.currentAudioDevice(), u"auto"_qs);
        for (const IMediaEngine::AudioDevice& device : devices) {
            QVERIFY2(!device.description.isEmpty(), qPrintable(device.name));
            engine.setAudioDevice(device.name);
            QCOMPARE(engine.currentAudioDevice(), device.name);
        }
        engine.setAudioDevice(u"pulse/no-such-sink"_qs);
        QCOMPARE(engine.currentAudioDevice(), u"auto"_qs);
        engine.setAudioDevice(devices.last().name);
        engine.Open(Path(u"tone2.mp3"_qs));
        QTRY_COMPARE(engine.playState(), State::Playing);
    }

    void startsUnderAnyNumericLocale() {
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") &&
            !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
            QSKIP("no locale with a decimal comma on this machine");
        MpvEngine engine(NullOutput());
        engine.Open(Path(u"tone3.wav"_qs));
        QTRY_COMPARE(engine.playState(), State::Playing);
    }

    // mpv's own choice of sound device; this machine has none, so it falls
    // back to playing into nothing, in real time.
    void withoutSoundDeviceFilesStillPlay() {
        MpvEngine engine;
        engine.setVolume(0); // quiet where there is a device after all
        engine.Open(Path(u"tone3.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Playing, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.2, 10000);
        char* ao = mpv_get_property_string(engine.handle(), "current-ao");
        QVERIFY(ao);
        mpv_free(ao);
        engine.Close();
        QCOMPARE(engine.playState(), State::Closed);
    }

    // An audio output that fails (a sound server that is not there) leaves
    // mpv on its null output: the media plays on, and noSoundOutput says so
    // once. The null output asked for is no failure.
    void aFailedAudioOutputIsTold() {
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(Path(u"no-server"_qs)));
        MpvOptions options;
        options.audioOutput = u"pulse"_qs;
        options.videoOutput = u"null"_qs;
        options.warmUp = false;
        MpvEngine engine(options);
        QSignalSpy noOutput(&engine, &IMediaEngine::noSoundOutput);
        engine.Open(Path(u"tone3.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(noOutput.size(), 1, 10000);
        QCOMPARE(noOutput.first().first().toString(), Path(u"tone3.wav"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.2, 10000);
        QCOMPARE(engine.playState(), State::Playing);
        engine.Open(Path(u"tone2.mp3"_qs)); // told again for the next media
        QTRY_COMPARE_WITH_TIMEOUT(noOutput.size(), 2, 10000);
        qunsetenv("PULSE_SERVER");

        MpvEngine asked(NullOutput());
        QSignalSpy none(&asked, &IMediaEngine::noSoundOutput);
        asked.Open(Path(u"tone3.wav"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(asked.position() > 0.3, 10000);
        QCOMPARE(none.size(), 0);
        // Its list of outputs comes without waiting, the default first.
        QList<IMediaEngine::AudioDevice> devices;
        connect(&asked, &IMediaEngine::audioDevicesListed,
                [&devices](const auto& listed, const QString&) { devices = listed; });
        asked.listAudioDevices();
        QVERIFY(devices.isEmpty());
        QTRY_VERIFY(!devices.isEmpty());
        QCOMPARE(devices.first().name, u"auto"_qs);
    }

    // A video with no widget made for it: its sound plays and the pictures
    // are decoded into nothing.
    void videoWithoutWidgetStillPlays() {
        MpvOptions options;
        options.audioOutput = u"null"_qs;
        MpvEngine engine(options);
        engine.Open(Path(u"video.mp4"_qs));
        QTRY_VERIFY(engine.hasVideo());
        QTRY_COMPARE(engine.playState(), State::Playing);
        QTRY_VERIFY(engine.position() > 0.3);
    }

    // No video widget where the engine draws no video (its video output
    // "null"): the player shows the name panel while the video's sound plays.
    void playerShowsTheNameWhereNoVideoIsDrawn() {
        MpvOptions options;
        options.audioOutput = u"null"_qs;
        options.videoOutput = u"null"_qs;
        MpvEngine engine(options);
        TWindowsMediaPlayer player(engine);
        player.show();
        QVERIFY(!player.findChild<MpvVideoWidget*>());
        player.setURL(Path(u"video.mp4"_qs));
        QTRY_VERIFY(player.engine().hasVideo());
        QTRY_VERIFY(player.engine().position() > 0.3);
        auto* panel = player.findChild<QLabel*>(u"namePanel"_qs);
        QCOMPARE(player.findChild<QStackedWidget*>(u"videoArea"_qs)->currentWidget(), panel);
        QCOMPARE(panel->text(), u"video.mp4"_qs);
    }

    // The bar of the player follows the real engine.
    void barFollowsTheEngine() {
        MpvEngine engine(NullOutput());
        TWindowsMediaPlayer player(engine);
        player.show();
        auto* playPause = player.findChild<QToolButton*>(u"playPause"_qs);
        player.setURL(Path(u"tone3.wav"_qs));
        QCOMPARE(player.findChild<QLabel*>(u"fileName"_qs)->text(), u"tone3.wav"_qs);
        QTRY_COMPARE(player.findChild<QLabel*>(u"total"_qs)->text(), u"00:03"_qs);
        QTRY_COMPARE(player.findChild<QLabel*>(u"elapsed"_qs)->text(), u"00:01"_qs);
        QCOMPARE(playPause->accessibleName(), u"暂停"_qs);
        playPause->click();
        QCOMPARE(player.engine().playState(), State::Paused);
        player.findChild<QToolButton*>(u"stop"_qs)->click();
        QCOMPARE(player.engine().playState(), State::Stopped);
        QTRY_COMPARE(player.findChild<QLabel*>(u"elapsed"_qs)->text(), u"00:00"_qs);
        QCOMPARE(playPause->accessibleName(), u"播放"_qs);
    }
};

int main(int argc, char** argv) {
    // An X display beside the offscreen platform, as on a developer's desktop.
    XvfbServer server;
    if (!server.Display().isEmpty())
        qputenv("DISPLAY", server.Display());
    QApplication app(argc, argv);
    TestMpvEngine test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_mpvengine.moc"
