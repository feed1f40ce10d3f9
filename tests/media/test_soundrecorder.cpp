// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder on a real sound server: a private PulseAudio server whose
// default source is a sine source (a microphone that hears a 440 Hz tone).
// What is recorded is saved as a wave file, read back with libsndfile, heard
// when listened to, and played by the sound file engine like any clip.
#include "mediatones.h"
#include "pulseserver.h"
#include "soundengine.h"
#include "soundrecorder.h"
#include "waves.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace announcer;
using State = ISoundRecorder::State;

namespace {

constexpr int MicTone = 440;
constexpr int OtherTone = 1000;

//! The amplitude (0 to 1) of frequency in samples taken at rate.
double ToneLevel(const std::vector<short>& samples, int rate, int frequency) {
    const double coeff = 2 * std::cos(2 * M_PI * frequency / rate);
    double s1 = 0, s2 = 0;
    for (short sample : samples) {
        const double s = sample / 32768.0 + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2 * std::sqrt(std::max(0.0, power)) / double(samples.size());
}

std::vector<short> WaveSamples(const QString& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<short> samples(std::size_t(info.frames * info.channels));
    sf_read_short(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);
    return samples;
}

QByteArray Bytes(const std::vector<std::int16_t>& samples) {
    return {reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 2)};
}

} // namespace

class TestSoundRecorder : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PulseServer> m_server;
    QTemporaryDir m_dir;

    //! Records about seconds of the microphone; false when it did not record.
    static bool RecordFor(SoundRecorder& recorder, int ms) {
        QSignalSpy levels(&recorder, &ISoundRecorder::levelChanged);
        recorder.record();
        if (!QTest::qWaitFor([&] { return recorder.state() == State::Recording; }, 5000))
            return false;
        QTest::qWait(ms);
        recorder.stop();
        return recorder.state() == State::Idle && !levels.isEmpty();
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<PulseServer>();
        QVERIFY(m_server->IsUp());
        m_server->UseForClients();
        QVERIFY(
            m_server->LoadModule(u"module-sine-source"_qs, {u"source_name=mic"_qs, u"rate=48000"_qs,
                                                            u"frequency=%1"_qs.arg(MicTone)}));
        QVERIFY(m_server->SetDefaultSource(u"mic"_qs));
    }

    // The take becomes a 16-bit mono wave holding the microphone's tone, and
    // the sound file engine plays it like any clip.
    void savesWhatTheMicrophoneHeardAsAWave() {
        SoundRecorder recorder;
        QSignalSpy levels(&recorder, &ISoundRecorder::levelChanged);
        QVERIFY(RecordFor(recorder, 1200));
        QVERIFY(!recorder.source().isEmpty());
        QVERIFY2(recorder.length() > 0.9 && recorder.length() < 3,
                 qPrintable(QString::number(recorder.length())));
        double loudest = 0;
        for (const QList<QVariant>& level : levels)
            loudest = std::max(loudest, level.at(0).toDouble());
        QVERIFY2(loudest > 0.1, qPrintable(QString::number(loudest)));

        const QString file = m_dir.filePath(u"tool/自定义/前台 录音.wav"_qs);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QCOMPARE(recorder.save(file), QString());
        QVERIFY(!QFile::exists(file + u".part"_qs));
        const WaveInfo wave = ReadWave(file);
        QVERIFY(wave.valid);
        QCOMPARE(wave.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        QCOMPARE(wave.rate, SoundRecorder::Rate);
        QCOMPARE(wave.channels, 1);
        QVERIFY(std::abs(wave.seconds - recorder.length()) < 0.01);
        const std::vector<short> samples = WaveSamples(file);
        const double tone = ToneLevel(samples, wave.rate, MicTone);
        const double other = ToneLevel(samples, wave.rate, OtherTone);
        QVERIFY2(tone > 0.1 && tone > 20 * other,
                 qPrintable(u"440 Hz %1, 1000 Hz %2"_qs.arg(tone).arg(other)));

        auto heard = m_server->Record(u"test"_qs, MediaTones::SampleRate);
        QVERIFY(heard->WaitReceiving());
        SoundEngine engine;
        QVERIFY(engine.tryOpen(file));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), IMediaEngine::State::Ended, 8000);
        QTest::qWait(200);
        const auto runs =
            MediaTones::Heard(MediaTones::ToneRuns(Bytes(heard->Stop()), {MicTone, OtherTone}));
        QVERIFY2(runs.size() == 1 && runs[0].frequency == MicTone &&
                     std::abs(runs[0].seconds - wave.seconds) < 0.2,
                 qPrintable(MediaTones::Describe(runs)));
    }

    // Listening plays the take on the output asked for, to its end.
    void listenPlaysTheTakeOnTheOutput() {
        SoundRecorder recorder;
        QVERIFY(RecordFor(recorder, 800));
        const double length = recorder.length();
        auto heard = m_server->Record(u"other"_qs, MediaTones::SampleRate);
        QVERIFY(heard->WaitReceiving());
        QSignalSpy positions(&recorder, &ISoundRecorder::positionChanged);
        recorder.listen(u"pulse/other"_qs);
        QCOMPARE(recorder.state(), State::Listening);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.state(), State::Idle, 6000);
        QVERIFY(!positions.isEmpty());
        QVERIFY(std::abs(positions.last().at(0).toDouble() - length) < 0.05);
        QTest::qWait(200);
        const auto runs =
            MediaTones::Heard(MediaTones::ToneRuns(Bytes(heard->Stop()), {MicTone, OtherTone}));
        QVERIFY2(runs.size() == 1 && runs[0].frequency == MicTone &&
                     std::abs(runs[0].seconds - length) < 0.2,
                 qPrintable(MediaTones::Describe(runs)));
        QCOMPARE(recorder.length(), length); // listening keeps the take
    }

    // A save never leaves half a file under the name: while recording it
    // refuses, a folder that is not there is an error with nothing written,
    // and an existing file is replaced whole.
    void saveWritesWholeFilesOrNothing() {
        SoundRecorder recorder;
        recorder.record();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.state(), State::Recording, 5000);
        const QString busy = m_dir.filePath(u"busy.wav"_qs);
        QVERIFY(!recorder.save(busy).isEmpty());
        QVERIFY(!QFile::exists(busy));
        QTest::qWait(300);
        recorder.stop();

        const QString nowhere = m_dir.filePath(u"missing/take.wav"_qs);
        QVERIFY(!recorder.save(nowhere).isEmpty());
        QVERIFY(!QDir(m_dir.filePath(u"missing"_qs)).exists());
        QVERIFY(!recorder.save(m_dir.path()).isEmpty()); // a folder's name

        const QString old = m_dir.filePath(u"old.wav"_qs);
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a wave");
        file.close();
        QCOMPARE(recorder.save(old), QString());
        QVERIFY(std::abs(ReadWave(old).seconds - recorder.length()) < 0.01);
        QVERIFY(!QFile::exists(old + u".part"_qs));
    }

    // A server whose default source is only a sink's monitor has no
    // microphone: the recording ends at once and says so.
    void noMicrophoneIsAProblemNotASilentTake() {
        QVERIFY(m_server->SetDefaultSource(u"test.monitor"_qs));
        SoundRecorder recorder;
        QSignalSpy problems(&recorder, &ISoundRecorder::problem);
        recorder.record();
        QCOMPARE(recorder.state(), State::Starting);
        QTRY_COMPARE_WITH_TIMEOUT(problems.size(), 1, 5000);
        QCOMPARE(problems.at(0).at(0).value<ISoundRecorder::Problem>(),
                 ISoundRecorder::Problem::NoSource);
        QCOMPARE(recorder.state(), State::Idle);
        QCOMPARE(recorder.length(), 0.0);
        QVERIFY(m_server->SetDefaultSource(u"mic"_qs));
    }
};

QTEST_MAIN(TestSoundRecorder)
#include "test_soundrecorder.moc"
