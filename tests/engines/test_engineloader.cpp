// SPDX-License-Identifier: GPL-3.0-or-later
#include "alsatestdevices.h"
#include "clipfolder.h"
#include "engineloader.h"
#include "mediaengineproxy.h"
#include "mediarouter.h"
#include "mediatones.h"
#include "playfile.h"
#include "pulseserver.h"
#include "speechengineproxy.h"
#include "speecherror.h"
#include "testfiles.h"
#include "tspfilestream.h"
#include "tspvoice.h"
#include "waves.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace announcer;
using State = IMediaEngine::State;

// The engines reach the window's proxies from their modules, loaded on
// threads of their own: a clip asked for before the media engine is ready
// plays once it is, speech asked for meanwhile waits for its engine, and a
// module that is missing leaves the program running without it. The sound
// file module loads at once, the full media engine's only when a file needs
// it.
class TestEngineLoader : public QObject {
    Q_OBJECT
private:
    ClipFolder m_folder;
    QString m_video;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_folder.MakeWith(u"a440.wav"_qs, [](const QString& path) {
            return MediaTones::MakeTone(path, 440, 1);
        }));
        m_video = m_folder.dir.filePath(u"v.wma"_qs);
        QVERIFY(MediaTones::MakeTone(m_video, 880, 1));
    }

    void aClipAskedForWhileTheModuleLoadsPlays() {
        MediaEngineProxy media;
        SpeechEngineProxy speech;
        EngineLoader loader(media, speech);
        QSignalSpy mediaSettled(&loader, &EngineLoader::mediaSettled);
        QSignalSpy fullSettled(&loader, &EngineLoader::fullMediaSettled);
        loader.start({QStringLiteral(SLOW_MODULES)});
        PlayFile(media, m_folder.clip);
        QVERIFY(!media.ready());
        QCOMPARE(media.playState(), State::Opening);

        QVERIFY(mediaSettled.wait(10000));
        QVERIFY(media.ready());
        QCOMPARE(media.media(), m_folder.clip);
        QCOMPARE(media.playState(), State::Playing);
        // The sound file engine plays it; the full engine was not loaded.
        MediaRouter* router = loader.router();
        QVERIFY(router && router->soundEngine());
        QCOMPARE(router->soundEngine()->media(), m_folder.clip);
        QVERIFY(!router->fullEngineRequested());

        // A file only the full engine plays loads it, and plays once it is in.
        PlayFile(media, m_video);
        QCOMPARE(media.playState(), State::Opening);
        QCOMPARE(router->soundEngine()->playState(), State::Closed);
        QVERIFY(fullSettled.wait(10000));
        QCOMPARE(media.media(), m_video);
        QCOMPARE(media.playState(), State::Playing);
        QVERIFY(router->fullEngine().ready());

        TSpVoice voice(speech);
        voice.Speak(u"hello"_qs, TSpVoice::FlagAsync);
        QVERIFY(voice.WaitUntilDone(10000));
    }

    void loadingWaitsForTheFirstPaint() {
        MediaEngineProxy media;
        SpeechEngineProxy speech;
        EngineLoader loader(media, speech);
        QSignalSpy mediaSettled(&loader, &EngineLoader::mediaSettled);
        QWidget window;
        loader.startAfterFirstPaint(&window, {QStringLiteral(SLOW_MODULES)});
        QVERIFY(!mediaSettled.wait(500));
        QVERIFY(!speech.settled());
        window.show();
        QVERIFY(mediaSettled.wait(10000));
        QVERIFY(media.ready());
    }

    void missingModulesLeaveTheProgramRunning() {
        MediaEngineProxy media;
        SpeechEngineProxy speech;
        EngineLoader loader(media, speech);
        QSignalSpy mediaSettled(&loader, &EngineLoader::mediaSettled);
        QSignalSpy speechSettled(&loader, &EngineLoader::speechSettled);
        QSignalSpy fullSettled(&loader, &EngineLoader::fullMediaSettled);
        PlayFile(media, m_folder.clip);
        loader.start({m_folder.dir.path()});
        QVERIFY(mediaSettled.wait(10000));
        // No sound file engine: the full engine is asked for at once, and
        // is not there either.
        QVERIFY(fullSettled.size() == 1 || fullSettled.wait(10000));
        QVERIFY(loader.router()->fullEngine().failed());
        QCOMPARE(media.playState(), State::Closed);
        PlayFile(media, m_folder.clip); // silently nothing
        QCOMPARE(media.media(), QString());
        QCOMPARE(media.playState(), State::Closed);

        QVERIFY(speechSettled.size() == 1 || speechSettled.wait(10000));
        TSpVoice voice(speech);
        try {
            voice.Speak(u"hello"_qs, TSpVoice::FlagAsync);
            QFAIL("no error raised");
        } catch (const ESpeechError& error) {
            QVERIFY2(error.message().contains(u"announcer-espeak"_qs), qPrintable(error.message()));
            // In the window's language throughout, naming what was searched.
            QVERIFY2(
                error.message().startsWith(
                    u"无法加载语音合成引擎。找不到模块文件 announcer-espeak.so（查找过的文件夹："_qs +
                    m_folder.dir.path()),
                qPrintable(error.message()));
        }
    }

    // The real sound file module on a sound server: a clip plays on it and
    // is heard, and libmpv is not loaded for it.
    void theRealSoundFileModule() {
        PulseServer server;
        QVERIFY(server.IsUp());
        server.UseForClients();
        auto recording = server.Record(u"test"_qs, MediaTones::SampleRate);
        QVERIFY(recording->WaitReceiving());
        MediaEngineProxy media;
        SpeechEngineProxy speech;
        {
            EngineLoader loader(media, speech);
            QSignalSpy mediaSettled(&loader, &EngineLoader::mediaSettled);
            loader.start({QStringLiteral(PROGRAM_DIR)});
            PlayFile(media, m_folder.clip);
            QVERIFY(mediaSettled.wait(30000));
            QVERIFY(loader.router()->soundEngine());
            QTRY_COMPARE_WITH_TIMEOUT(media.playState(), State::Ended, 10000);
            QVERIFY(!loader.router()->fullEngineRequested());
            QVERIFY(!MpvLoaded());
        }
        qunsetenv("PULSE_SERVER");
        const QList<MediaTones::Run> heard = MediaTones::Heard(MediaTones::ToneRuns(
            [&] {
                const std::vector<std::int16_t> samples = recording->Stop();
                return QByteArray(reinterpret_cast<const char*>(samples.data()),
                                  qsizetype(samples.size() * 2));
            }(),
            {440}));
        QVERIFY2(heard.size() == 1 && heard[0].frequency == 440 && heard[0].seconds > 0.85,
                 qPrintable(MediaTones::Describe(heard)));
    }

    // Without a sound server the real sound file module plays on ALSA's
    // default device, and libmpv is not loaded for it either.
    void theRealSoundFileModuleOnAlsa() {
        AlsaTestDevices devices;
        QVERIFY(devices.IsValid());
        devices.UseForClients();
        MediaEngineProxy media;
        SpeechEngineProxy speech;
        {
            EngineLoader loader(media, speech);
            QSignalSpy mediaSettled(&loader, &EngineLoader::mediaSettled);
            loader.start({QStringLiteral(PROGRAM_DIR)});
            PlayFile(media, m_folder.clip);
            QVERIFY(mediaSettled.wait(30000));
            QVERIFY(loader.router()->soundEngine());
            QTRY_COMPARE_WITH_TIMEOUT(media.playState(), State::Ended, 10000);
            QVERIFY(!loader.router()->fullEngineRequested());
            QVERIFY(!MpvLoaded());
            // The device is let go after the clip, and the recording is complete.
            QTRY_VERIFY_WITH_TIMEOUT(!devices.HeldOpen(), 2000);
        }
        AlsaTestDevices::Forget();
        const auto heard = MediaTones::Heard(MediaTones::ToneRuns(devices.Recorded(), {440}));
        QVERIFY2(heard.size() == 1 && heard[0].frequency == 440 && heard[0].seconds > 0.95,
                 qPrintable(MediaTones::Describe(heard)));
    }

    // No sound server and no ALSA device: the sound file engine is made all
    // the same (an output that comes up later is used for the next clip); a
    // clip plays to no output and says so, and libmpv is not loaded for it.
    void noServerAndNoAlsaDeviceStillMakeTheSoundFileEngine() {
        AlsaTestDevices devices(false);
        QVERIFY(devices.IsValid());
        devices.UseForClients();
        MediaEngineProxy media;
        SpeechEngineProxy speech;
        EngineLoader loader(media, speech);
        QSignalSpy mediaSettled(&loader, &EngineLoader::mediaSettled);
        QSignalSpy noOutput(&media, &IMediaEngine::noSoundOutput);
        loader.start({QStringLiteral(PROGRAM_DIR)});
        QVERIFY(mediaSettled.wait(30000));
        QVERIFY(loader.router()->soundEngine());
        PlayFile(media, m_folder.clip);
        QTRY_COMPARE_WITH_TIMEOUT(media.playState(), State::Ended, 10000);
        AlsaTestDevices::Forget();
        QCOMPARE(noOutput.size(), 1);
        QVERIFY(!loader.router()->fullEngineRequested());
        QVERIFY(!MpvLoaded());
    }

    // The real modules, as the program loads them, with the full engine told
    // to write its sound to a file (so it plays every file): the clip asked
    // for before libmpv is in is heard, and the voice speaks into a wave file, which the
    // speech module writes (the program links no sound file library); a file
    // it cannot create is the error the window shows.
    void theRealModules() {
        const QString pcm = m_folder.dir.filePath(u"heard.pcm"_qs);
        auto media = std::make_unique<MediaEngineProxy>();
        SpeechEngineProxy speech;
        EngineOptions options;
        options.soundFiles = false;
        options.media = MediaTones::PcmOptions(pcm).toMap();
        EngineLoader loader(*media, speech, options);
        QSignalSpy mediaSettled(&loader, &EngineLoader::mediaSettled);
        loader.start({QStringLiteral(PROGRAM_DIR)});
        media->setVolume(100);
        PlayFile(*media, m_folder.clip);
        QVERIFY(mediaSettled.wait(30000));
        QVERIFY(media->ready());
        QVERIFY(!loader.router()->soundEngine());
        // The engine's own signals reach the window through the proxy.
        QTRY_COMPARE_WITH_TIMEOUT(media->playState(), State::Ended, 20000);

        const QString wave = m_folder.dir.filePath(u"spoken.wav"_qs);
        {
            TSpVoice voice(speech);
            TSpFileStream stream(speech);
            stream.SetFormatType(TSpFileStream::FormatType32kHz8BitMono);
            stream.Open(wave, TSpFileStream::ModeCreateForWrite, false);
            voice.SetAudioOutputStream(&stream);
            voice.Speak(u"<LANG LANGID=\"409\">Welcome."_qs, TSpVoice::FlagAsync);
            QVERIFY(voice.WaitUntilDone(30000));
            stream.Close();
        }
        const WaveInfo saved = ReadWave(wave);
        QVERIFY(saved.valid);
        QCOMPARE(saved.rate, 32000);
        QCOMPARE(saved.channels, 1);
        QCOMPARE(saved.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
        QVERIFY2(saved.seconds > 0.3, qPrintable(QString::number(saved.seconds)));
        {
            TSpFileStream stream(speech);
            try {
                stream.Open(m_folder.dir.path() + u"/no such folder/x.wav"_qs);
                QFAIL("no error raised");
            } catch (const ESpeechError& error) {
                QVERIFY2(error.message().contains(u"no such folder/x.wav"_qs),
                         qPrintable(error.message()));
            }
            QVERIFY(!stream.isOpen());
        }

        media.reset(); // the engine goes, and its output file is complete
        const QList<MediaTones::Run> heard =
            MediaTones::Heard(MediaTones::ToneRuns(ReadFile(pcm), {440}));
        QVERIFY2(heard.size() == 1 && heard[0].frequency == 440,
                 qPrintable(MediaTones::Describe(heard)));
    }

private:
    //! True when libmpv is mapped into this process.
    static bool MpvLoaded() { return ReadFile(u"/proc/self/maps"_qs).contains("libmpv"); }
};

QTEST_MAIN(TestEngineLoader)
#include "test_engineloader.moc"
