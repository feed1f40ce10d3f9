// SPDX-License-Identifier: GPL-3.0-or-later
// The sound file engine where no sound server answers: it plays on ALSA's
// devices, here ones that record what they are given at the pace of real
// time, and holds a device open only while a clip plays.
#include "alsatestdevices.h"
#include "mediatones.h"
#include "soundengine.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace announcer;
using State = IMediaEngine::State;

namespace {

//! The tones in a recording, silence between them dropped.
QList<MediaTones::Run> Heard(const QByteArray& recording, const QList<int>& tones = {440, 880}) {
    return MediaTones::Heard(MediaTones::ToneRuns(recording, tones));
}

} // namespace

class TestSoundEngineAlsa : public QObject {
    Q_OBJECT
private:
    AlsaTestDevices m_devices;
    QTemporaryDir m_dir;

    QString clip(const QString& name) const { return m_dir.filePath(name); }
    //! The recording of device from `from` bytes on.
    QByteArray recordedSince(qsizetype from, const QString& device = u"rec"_qs) const {
        return m_devices.Recorded(device).mid(from);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_devices.IsValid());
        m_devices.UseForClients();
        for (const char* name : {"a440.wav", "a440.mp3", "a440.flac"})
            QVERIFY(MediaTones::MakeTone(clip(QLatin1String(name)), 440, 1));
        QVERIFY(MediaTones::MakeTone(clip(u"long440.wav"_qs), 440, 3));
        QVERIFY(MediaTones::MakeTone(clip(u"a880.mp3"_qs), 880, 1));
    }

    // The engine finds no server and takes ALSA: the default output, ALSA's
    // named devices, and names it cannot play on here (a server's sink) on
    // the default. Made, it holds no device. With neither a server nor an
    // ALSA device a clip goes on to no output, as if heard, and says so.
    void takesAlsaWithoutAServer() {
        SoundEngine engine;
        QVERIFY(engine.playsOn(u"auto"_qs));
        QVERIFY(engine.playsOn(u"alsa/other"_qs));
        QVERIFY(engine.playsOn(u"alsa"_qs)); // the default device
        QTest::qWait(200);
        QVERIFY(!m_devices.HeldOpen());
        const qsizetype from = m_devices.Recorded().size();
        engine.setAudioDevice(u"pulse/test"_qs);
        engine.Open(clip(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_devices.HeldOpen(), 2000);
        const auto heard = Heard(recordedSince(from));
        QVERIFY2(heard.size() == 1 && heard[0].frequency == 440,
                 qPrintable(MediaTones::Describe(heard)));

        AlsaTestDevices none(false); // no server, no ALSA device: nothing plays here
        none.UseForClients();
        SoundEngine without;
        QSignalSpy noOutput(&without, &IMediaEngine::noSoundOutput);
        QVERIFY(without.playsOn(u"auto"_qs));
        QVERIFY(without.tryOpen(clip(u"a440.wav"_qs)));
        QCOMPARE(without.playState(), State::Playing);
        QTRY_COMPARE_WITH_TIMEOUT(without.playState(), State::Ended, 5000);
        QCOMPARE(noOutput.size(), 1);
        QVERIFY2(without.position() > 0.9, qPrintable(QString::number(without.position())));
        m_devices.UseForClients();
    }

    // Each clip is played whole, and the device is open while it plays and
    // closed once it has ended.
    void playsAClipAndLetsTheDeviceGo_data() {
        QTest::addColumn<QString>("file");
        for (const char* name : {"a440.wav", "a440.mp3", "a440.flac"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void playsAClipAndLetsTheDeviceGo() {
        QFETCH(QString, file);
        SoundEngine engine;
        const qsizetype from = m_devices.Recorded().size();
        const int opened = m_devices.Opened();
        QVERIFY(engine.tryOpen(clip(file)));
        QCOMPARE(engine.playState(), State::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(m_devices.HeldOpen(), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        // Not sooner than it takes to hear it.
        QVERIFY2(engine.position() > 0.9, qPrintable(QString::number(engine.position())));
        QTRY_VERIFY_WITH_TIMEOUT(!m_devices.HeldOpen(), 2000);
        QCOMPARE(engine.media(), clip(file)); // the player keeps it at its end
        QCOMPARE(m_devices.Opened(), opened + 1);
        const auto heard = Heard(recordedSince(from));
        QVERIFY2(heard.size() == 1 && heard[0].frequency == 440 &&
                     std::abs(heard[0].seconds - 1.0) < 0.06,
                 qPrintable(MediaTones::Describe(heard)));
        // The tone's RMS at full volume is 32768 / 8 / sqrt(2).
        QVERIFY2(std::abs(heard[0].rms / (32768.0 / 8 / std::sqrt(2.0)) - 1) < 0.1,
                 qPrintable(QString::number(heard[0].rms)));
    }

    // A new clip cuts the one playing, and Close silences it: the device
    // is given no more than its buffer ahead of what was heard, and lets go.
    void newClipAndCloseCutTheOld() {
        SoundEngine engine;
        const qsizetype from = m_devices.Recorded().size();
        engine.Open(clip(u"long440.wav"_qs));
        QTest::qWait(700);
        engine.Open(clip(u"a880.mp3"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        engine.Open(clip(u"long440.wav"_qs));
        QTest::qWait(500);
        engine.Close();
        QCOMPARE(engine.playState(), State::Closed);
        QTRY_VERIFY_WITH_TIMEOUT(!m_devices.HeldOpen(), 2000);
        const auto heard = Heard(recordedSince(from));
        const QByteArray described = MediaTones::Describe(heard).toUtf8();
        QVERIFY2(heard.size() == 3 && heard[0].frequency == 440 && heard[1].frequency == 880 &&
                     heard[2].frequency == 440,
                 described);
        // 0.7 s heard, and at most the 150 ms buffer written ahead.
        QVERIFY2(heard[0].seconds > 0.6 && heard[0].seconds < 1.0, described);
        QVERIFY2(std::abs(heard[1].seconds - 1.0) < 0.06, described);
        QVERIFY2(heard[2].seconds > 0.4 && heard[2].seconds < 0.8, described);
    }

    // Pause lets the device go and resumes where playback was heard: what
    // the device held at the pause is played again, nothing is skipped.
    void pauseLetsTheDeviceGoAndResumesWhereItWasHeard() {
        SoundEngine engine;
        const qsizetype from = m_devices.Recorded().size();
        engine.Open(clip(u"long440.wav"_qs));
        QTest::qWait(800);
        engine.pause();
        QTRY_VERIFY_WITH_TIMEOUT(!m_devices.HeldOpen(), 2000);
        const double paused = engine.position();
        QVERIFY2(paused > 0.5 && paused < 1.0, qPrintable(QString::number(paused)));
        engine.play();
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 6000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_devices.HeldOpen(), 2000);
        const auto heard = Heard(recordedSince(from), {440});
        const QByteArray described = MediaTones::Describe(heard).toUtf8();
        // One run of the tone: the clip's 3 s and, once more, what was
        // written ahead of the pause (the device's buffer, up to 150 ms).
        QVERIFY2(heard.size() == 1 && heard[0].seconds > 3.05 && heard[0].seconds < 3.25,
                 described);
    }

    // An underrun (the device ran out of samples: the writer was late) is
    // recovered on the same opening of the device, and the clip plays on
    // to its end, every sample of it once.
    void anUnderrunIsRecovered() {
        SoundEngine engine;
        engine.setAudioDevice(u"alsa/late"_qs);
        const int opened = m_devices.Opened(u"late"_qs);
        engine.Open(clip(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_devices.HeldOpen(u"late"_qs), 2000);
        QCOMPARE(m_devices.Opened(u"late"_qs), opened + 1);
        const auto heard = Heard(m_devices.Recorded(u"late"_qs));
        QVERIFY2(heard.size() == 1 && heard[0].frequency == 440 &&
                     std::abs(heard[0].seconds - 1.0) < 0.06,
                 qPrintable(MediaTones::Describe(heard)));
    }

    // "alsa/<device>" plays on that device, 16-bit samples where it takes no
    // floats; a device that is not there leaves the default to play, as
    // "alsa" does.
    void playsOnTheChosenDevice() {
        SoundEngine engine;
        const qsizetype fromRec = m_devices.Recorded().size();
        const qsizetype fromOther = m_devices.Recorded(u"other"_qs).size();
        engine.setAudioDevice(u"alsa/other"_qs);
        QCOMPARE(engine.currentAudioDevice(), u"alsa/other"_qs);
        engine.Open(clip(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        engine.setAudioDevice(u"alsa/unplugged"_qs);
        engine.Open(clip(u"a880.mp3"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        engine.setAudioDevice(u"alsa"_qs);
        engine.Open(clip(u"a880.mp3"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_devices.HeldOpen() && !m_devices.HeldOpen(u"other"_qs), 2000);
        const auto onOther = Heard(recordedSince(fromOther, u"other"_qs));
        QVERIFY2(onOther.size() == 1 && onOther[0].frequency == 440 &&
                     std::abs(onOther[0].seconds - 1.0) < 0.06,
                 qPrintable(MediaTones::Describe(onOther)));
        double onDefault = 0; // both 880 Hz clips
        for (const auto& run : Heard(recordedSince(fromRec)))
            onDefault += run.frequency == 880 ? run.seconds : -10;
        QVERIFY2(std::abs(onDefault - 2.0) < 0.1, qPrintable(QString::number(onDefault)));
    }

    // A device that stops taking samples fails the clip that plays (it goes
    // on to no output, as if heard, and says so) and is let go; the next clip
    // opens it again and plays whole.
    void aStalledDeviceFailsOneClipOnly() {
        SoundEngine engine;
        QSignalSpy noOutput(&engine, &IMediaEngine::noSoundOutput);
        engine.setAudioDevice(u"alsa/stall"_qs);
        const int opened = m_devices.Opened(u"stall"_qs);
        engine.Open(clip(u"long440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(noOutput.size(), 1, 5000);
        QCOMPARE(noOutput.first().first().toString(), clip(u"long440.wav"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!m_devices.HeldOpen(u"stall"_qs), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 6000);
        QVERIFY2(engine.position() > 2.9, qPrintable(QString::number(engine.position())));
        const qsizetype from = m_devices.Recorded(u"stall"_qs).size();
        engine.Open(clip(u"a880.mp3"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_devices.HeldOpen(u"stall"_qs), 2000);
        QCOMPARE(m_devices.Opened(u"stall"_qs), opened + 2);
        QCOMPARE(noOutput.size(), 1);
        const auto heard = Heard(recordedSince(from, u"stall"_qs));
        QVERIFY2(heard.size() == 1 && heard[0].frequency == 880 &&
                     std::abs(heard[0].seconds - 1.0) < 0.06,
                 qPrintable(MediaTones::Describe(heard)));
    }

    // Where no server runs the outputs are ALSA's devices that say what they
    // are, not its plug-ins or its default (which is "系统默认").
    void listsAlsaDevices() {
        SoundEngine engine;
        QStringList names;
        QStringList descriptions;
        QString current = u"-"_qs;
        connect(&engine, &IMediaEngine::audioDevicesListed,
                [&](const QList<IMediaEngine::AudioDevice>& devices, const QString& resolved) {
                    for (const IMediaEngine::AudioDevice& device : devices) {
                        names << device.name;
                        descriptions << device.description;
                    }
                    current = resolved;
                });
        engine.setAudioDevice(u"alsa/other"_qs);
        engine.listAudioDevices();
        QTRY_VERIFY_WITH_TIMEOUT(!names.isEmpty(), 5000);
        QCOMPARE(names, (QStringList{u"auto"_qs, u"alsa/rec"_qs, u"alsa/other"_qs}));
        QCOMPARE(descriptions.mid(1), (QStringList{u"Test rec"_qs, u"Test other"_qs}));
        QCOMPARE(current, u"alsa/other"_qs);
    }
};

QTEST_MAIN(TestSoundEngineAlsa)
#include "test_soundengine_alsa.moc"
