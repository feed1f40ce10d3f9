// SPDX-License-Identifier: GPL-3.0-or-later
// Recording where no sound server runs: the recorder passes the server by
// and records from ALSA's default capture device, here a device that
// captures at the pace of real time and hears what a file holds (a tone).
// A machine whose ALSA has no capture device has no microphone.
#include "pcmrecorder.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

using namespace announcer;

namespace {

constexpr int Rate = 48'000;
constexpr int Tone = 440;

//! The amplitude (0 to 1) of frequency in samples taken at Rate.
double ToneLevel(const std::vector<std::int16_t>& samples, int frequency) {
    const double coeff = 2 * std::cos(2 * M_PI * frequency / Rate);
    double s1 = 0, s2 = 0;
    for (std::int16_t sample : samples) {
        const double s = sample / 32768.0 + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coeff * s1 * s2)) /
           double(samples.size());
}

//! What a recording brought: its samples, how it started or failed.
struct Take {
    std::mutex mutex;
    std::vector<std::int16_t> samples;
    std::string source;
    std::atomic<bool> started{false};
    std::atomic<int> failure{-1};

    PcmRecorder::Callbacks callbacks() {
        PcmRecorder::Callbacks c;
        c.onStarted = [this](const std::string& from) {
            source = from;
            started = true;
        };
        c.onFrames = [this](const void* frames, std::size_t count) {
            const std::lock_guard lock(mutex);
            const auto* in = static_cast<const std::int16_t*>(frames);
            samples.insert(samples.end(), in, in + count);
        };
        c.onFailed = [this](PcmCapture::Failure why) { failure = int(why); };
        return c;
    }
};

} // namespace

class TestPcmRecorderAlsa : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    //! An ALSA configuration in place of the system's, with the sound server
    //! out of reach; device is the definition of "default" (none: no line).
    void useAlsa(const QByteArray& device) {
        QFile config(m_dir.filePath(u"asound.conf"_qs));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("pcm_type.paced { lib \"" ALSA_PACED_PCM "\" }\n");
        if (!device.isEmpty())
            config.write("pcm.!default " + device + "\n");
        config.close();
        QFile client(m_dir.filePath(u"client.conf"_qs));
        QVERIFY(client.open(QIODevice::WriteOnly));
        client.write("autospawn = no\n");
        client.close();
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(config.fileName()));
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(m_dir.filePath(u"none"_qs)));
        qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(client.fileName()));
    }

private Q_SLOTS:
    void recordsFromAlsaWhereNoServerRuns() {
        // Three seconds of the tone, as raw samples the device hears.
        std::vector<std::int16_t> tone(3 * Rate);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = std::int16_t(8000 * std::sin(2 * M_PI * Tone * double(i) / Rate));
        QFile mic(m_dir.filePath(u"mic.raw"_qs));
        QVERIFY(mic.open(QIODevice::WriteOnly));
        mic.write(reinterpret_cast<const char*>(tone.data()), qint64(tone.size() * 2));
        mic.close();
        useAlsa("{ type file slave.pcm { type paced } format raw file \"/dev/null\" infile \"" +
                QFile::encodeName(mic.fileName()) + "\" }");

        Take take;
        PcmRecorder recorder({});
        recorder.start({PcmFormat::Sample::Int16, Rate, 1}, take.callbacks());
        QTRY_VERIFY_WITH_TIMEOUT(take.started || take.failure >= 0, 5000);
        QVERIFY2(take.started, qPrintable(QString::number(take.failure)));
        QVERIFY(!take.source.empty()); // the device's name, there being no card
        QTest::qWait(1000);
        recorder.stop();
        QCOMPARE(take.failure.load(), -1);
        const std::lock_guard lock(take.mutex);
        // At the pace of real time, and what the device heard.
        const double seconds = double(take.samples.size()) / Rate;
        QVERIFY2(seconds > 0.7 && seconds < 1.5, qPrintable(QString::number(seconds)));
        const double level = ToneLevel(take.samples, Tone);
        const double other = ToneLevel(take.samples, 1000);
        QVERIFY2(level > 0.15 && level > 20 * other,
                 qPrintable(u"440 Hz %1, 1000 Hz %2"_qs.arg(level).arg(other)));
    }

    // No capture device at all: ALSA knows no default device, or its
    // default is a card that is not there.
    void noCaptureDeviceIsNoSource_data() {
        QTest::addColumn<QByteArray>("device");
        QTest::newRow("no default") << QByteArray();
        QTest::newRow("no such card") << QByteArray("{ type hw card 99 }");
    }
    void noCaptureDeviceIsNoSource() {
        QFETCH(QByteArray, device);
        useAlsa(device);
        Take take;
        PcmRecorder recorder({});
        recorder.start({PcmFormat::Sample::Int16, Rate, 1}, take.callbacks());
        QTRY_VERIFY_WITH_TIMEOUT(take.failure >= 0, 5000);
        QCOMPARE(PcmCapture::Failure(take.failure.load()), PcmCapture::Failure::NoSource);
        QVERIFY(!take.started);
        recorder.stop();
    }
};

QTEST_GUILESS_MAIN(TestPcmRecorderAlsa)
#include "test_pcmrecorder_alsa.moc"
