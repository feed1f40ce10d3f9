// SPDX-License-Identifier: GPL-3.0-or-later
// The speech output on a real sound server: a private PulseAudio server with
// null sinks, whose monitors are recorded and compared with the samples the
// system's output was handed.
#include "audiodevicesink.h"
#include "pulseoutput.h"
#include "pulseserver.h"
#include "realspeech.h"
#include "speechjob.h"
#include "tspvoice.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

using namespace announcer;

namespace {

constexpr int Rate = 22050;        // the engine's own rate, recorded at the same
constexpr int Window = Rate / 100; // 10 ms
constexpr double Loud = 300;       // RMS of a window with sound in it
const QString Chinese = u"<LANG LANGID=\"804\">"_qs;
const QString English = u"<LANG LANGID=\"409\">"_qs;

std::unique_ptr<PulseServer> Server;

//! The RMS of each 10 ms of samples.
std::vector<double> Envelope(const std::vector<std::int16_t>& samples) {
    std::vector<double> envelope;
    for (std::size_t at = 0; at + Window <= samples.size(); at += Window) {
        double sum = 0;
        for (std::size_t i = at; i < at + Window; ++i)
            sum += double(samples[i]) * samples[i];
        envelope.push_back(std::sqrt(sum / Window));
    }
    return envelope;
}

//! The first and one past the last window with sound; {0, 0} for none.
std::pair<std::size_t, std::size_t> SoundSpan(const std::vector<double>& envelope) {
    const auto loud = [](double rms) { return rms > Loud; };
    const auto first = std::find_if(envelope.begin(), envelope.end(), loud);
    if (first == envelope.end())
        return {0, 0};
    const auto last = std::find_if(envelope.rbegin(), envelope.rend(), loud);
    return {std::size_t(first - envelope.begin()), std::size_t(envelope.rend() - last)};
}

//! The sound server's output, as speech plays on it, keeping a copy of every
//! sample it takes: what the server must play.
class TeeOutput final : public PcmOutput {
public:
    explicit TeeOutput(std::vector<std::int16_t>& given)
        : m_given{given} {}
    void open(const PcmFormat& format, const std::string& device) override {
        m_output.open(format, device);
    }
    [[nodiscard]] Status status() override { return m_output.status(); }
    [[nodiscard]] Failure failure() const override { return m_output.failure(); }
    [[nodiscard]] std::size_t writable() override { return m_output.writable(); }
    std::size_t write(const void* frames, std::size_t count) override {
        const std::size_t taken = m_output.write(frames, count);
        const auto* samples = static_cast<const std::int16_t*>(frames);
        m_given.insert(m_given.end(), samples, samples + taken);
        return taken;
    }
    void flush() override { m_output.flush(); }
    void start() override { m_output.start(); }
    [[nodiscard]] std::uint64_t latency() override { return m_output.latency(); }
    void refreshLatency() override { m_output.refreshLatency(); }
    void setIdle(bool idle) override { m_output.setIdle(idle); }
    [[nodiscard]] bool closesWhenIdle() const override { return m_output.closesWhenIdle(); }
    void close() override { m_output.close(); }
    void wait(int wakeFd, int timeoutMs, bool wantRoom) override {
        m_output.wait(wakeFd, timeoutMs, wantRoom);
    }

private:
    PulseOutput m_output{"Speech", 200'000, 20'000, {}};
    std::vector<std::int16_t>& m_given;
};

//! A sink on the sound server, and what it handed the server. `given` may be
//! read once what was spoken is done.
struct Speakers {
    std::vector<std::int16_t> given;
    std::shared_ptr<AudioDeviceSink> sink{
        std::make_shared<AudioDeviceSink>(std::make_shared<TeeOutput>(given))};
};

//! Where `expected` starts in `heard`: the offset, within 50 ms of where
//! their sound starts, at which the two waveforms agree best.
std::size_t Offset(const std::vector<std::int16_t>& heard,
                   const std::vector<std::int16_t>& expected, std::size_t heardStart,
                   std::size_t expectedStart) {
    const long long guess = (long long)heardStart - (long long)expectedStart;
    const long long reach = Rate / 20;
    long long best = std::max(0LL, guess);
    double bestSum = -1e300;
    for (long long lag = std::max(0LL, guess - reach); lag <= guess + reach; ++lag) {
        double sum = 0;
        for (std::size_t i = 0; i < expected.size() && i + lag < heard.size(); ++i)
            sum += double(expected[i]) * heard[i + lag];
        if (sum > bestSum) {
            bestSum = sum;
            best = lag;
        }
    }
    return std::size_t(best);
}

//! Fails unless `heard` holds `expected` whole: the same length of sound,
//! nothing clipped at the start or cut at the end, no gap or repeat inside.
void CheckWhole(const std::vector<std::int16_t>& heard, const std::vector<std::int16_t>& expected) {
    const auto [refFrom, refTo] = SoundSpan(Envelope(expected));
    const auto [recFrom, recTo] = SoundSpan(Envelope(heard));
    QVERIFY2(refTo - refFrom > 30, "the rendered speech is too short to compare");
    QVERIFY2(recTo > recFrom, "nothing was heard");
    const long long lengthDifference = (long long)(recTo - recFrom) - (long long)(refTo - refFrom);
    QVERIFY2(std::abs(lengthDifference) <= 2,
             qPrintable(QStringLiteral("heard %1 ms of sound, rendered %2 ms")
                            .arg((recTo - recFrom) * 10)
                            .arg((refTo - refFrom) * 10)));

    // Sample by sample, once the two are lined up: the server resamples to
    // its own rate and back, which leaves them all but equal. A gap or a
    // repeat of even a few milliseconds puts everything after it out of step.
    const std::size_t offset = Offset(heard, expected, recFrom * Window, refFrom * Window);
    double difference = 0;
    double energy = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const double h = i + offset < heard.size() ? heard[i + offset] : 0.0;
        difference += (h - expected[i]) * (h - expected[i]);
        energy += double(expected[i]) * expected[i];
    }
    QVERIFY2(difference < 0.1 * energy,
             qPrintable(QStringLiteral("what was heard differs from what was given by %1 %")
                            .arg(100 * difference / energy, 0, 'f', 1)));
}

//! Plays the texts on the speakers and records what the server played on
//! the sink named `recorded`.
std::vector<std::int16_t> Play(Speakers& speakers, const QStringList& texts,
                               const QString& recorded = u"test"_qs) {
    const std::unique_ptr<PulseServer::Recording> recording = Server->Record(recorded, Rate);
    if (!recording->WaitReceiving())
        return {};
    TSpVoice voice(RealSpeech());
    voice.setAudioOutput(speakers.sink);
    for (const QString& text : texts)
        voice.Speak(text, TSpVoice::FlagAsync);
    voice.WaitUntilDone(-1);
    // Done means drained: all of it has played. A moment more for the recorder.
    QTest::qWait(200);
    return recording->Stop();
}

} // namespace

class TestAudioDeviceSink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Server = std::make_unique<PulseServer>();
        QVERIFY2(Server->IsUp(), "pulseaudio (Debian package pulseaudio) could not be started");
        Server->UseForClients();
    }
    void cleanupTestCase() { Server.reset(); }

    // What the output is handed is what the server plays, whole: one
    // utterance in either language, and two queued ones back to back.
    void heardWhole_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("chinese") << QStringList{Chinese +
                                                u"星禾网吧欢迎你！请保管好您的贵重物品。"_qs};
        QTest::newRow("english") << QStringList{
            English + u"Welcome to the internet cafe. Enjoy your stay."_qs};
        QTest::newRow("two queued") << QStringList{Chinese + u"星禾网吧欢迎你！"_qs,
                                                   English + u"Welcome to the internet cafe."_qs};
    }
    void heardWhole() {
        QFETCH(QStringList, texts);
        Speakers speakers;
        const std::vector<std::int16_t> heard = Play(speakers, texts);
        CheckWhole(heard, speakers.given);
    }

    // A cancel silences the server's stream: once the utterance reports
    // itself finished nothing more of it plays, and the next utterance on the
    // same device is heard whole.
    void cancelThenNext() {
        Speakers speakers;
        TSpVoice voice(RealSpeech());
        voice.setAudioOutput(speakers.sink);
        {
            const std::unique_ptr<PulseServer::Recording> playing =
                Server->Record(u"test"_qs, Rate);
            QVERIFY(playing->WaitReceiving());
            QString text = English;
            for (int i = 0; i < 20; ++i)
                text += u"The café opens at nine and closes at midnight. "_qs;
            const std::shared_ptr<SpeechJob> job = voice.speakAsync(text);
            QTRY_VERIFY_WITH_TIMEOUT(SoundSpan(Envelope(playing->SoFar())).second > 0, 10000);
            job->cancel();
            QVERIFY(job->wait(5000));
        }
        const std::unique_ptr<PulseServer::Recording> after = Server->Record(u"test"_qs, Rate);
        QVERIFY(after->WaitReceiving());
        QTest::qWait(300);
        const auto [from, to] = SoundSpan(Envelope(after->Stop()));
        QVERIFY2(to == from,
                 qPrintable(QStringLiteral("%1 ms heard after the cancel").arg((to - from) * 10)));

        speakers.given.clear();
        const std::vector<std::int16_t> heard = Play(speakers, {Chinese + u"星禾网吧欢迎你！"_qs});
        CheckWhole(heard, speakers.given);
    }

    // An utterance after a pause (the output held idle meanwhile) is heard
    // from its first sample to its last, as the first one is.
    void laterUtterancesAreHeardWhole() {
        std::vector<std::int16_t> tone(Rate / 2);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = std::int16_t(16000 * std::sin(2 * M_PI * 440 * double(i) / Rate));
        const std::unique_ptr<PulseServer::Recording> recording = Server->Record(u"test"_qs, Rate);
        QVERIFY(recording->WaitReceiving());
        AudioDeviceSink sink;
        std::vector<std::size_t> from;
        for (int i = 0; i < 3; ++i) {
            from.push_back(recording->SoFar().size());
            std::atomic<bool> done{false};
            sink.begin(Rate, nullptr);
            sink.write(tone);
            sink.end([&done] { done = true; });
            QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
            QTest::qWait(600);
        }
        const std::vector<std::int16_t> heard = recording->Stop();
        for (std::size_t i = 0; i < from.size(); ++i) {
            const std::size_t to = i + 1 < from.size() ? from[i + 1] : heard.size();
            std::size_t first = to, last = 0;
            for (std::size_t at = from[i]; at < to; ++at)
                if (std::abs(int(heard[at])) > 2000) {
                    first = std::min(first, at);
                    last = at;
                }
            const long long length = first < to ? (long long)(last - first) : 0;
            QVERIFY2(std::abs(length - (long long)tone.size()) < Rate / 1000,
                     qPrintable(QStringLiteral("utterance %1: %2 samples heard of %3")
                                    .arg(i + 1)
                                    .arg(length)
                                    .arg(tone.size())));
        }
    }

    // The output follows SetDevice; a sink that does not exist leaves the
    // default.
    void deviceSelection_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("heardOn");
        QTest::newRow("another sink") << u"other"_qs << u"other"_qs;
        QTest::newRow("the default") << QString() << u"test"_qs;
        QTest::newRow("a missing sink") << u"no-such-sink"_qs << u"test"_qs;
    }
    void deviceSelection() {
        QFETCH(QString, device);
        QFETCH(QString, heardOn);
        Speakers speakers;
        speakers.sink->setDevice((u"pulse/"_qs + device).toStdString());
        const std::unique_ptr<PulseServer::Recording> elsewhere =
            Server->Record(heardOn == u"test"_qs ? u"other"_qs : u"test"_qs, Rate);
        QVERIFY(elsewhere->WaitReceiving());
        const std::vector<std::int16_t> heard =
            Play(speakers, {English + u"Welcome to the internet cafe."_qs}, heardOn);
        CheckWhole(heard, speakers.given);
        const auto [from, to] = SoundSpan(Envelope(elsewhere->Stop()));
        QCOMPARE(to, from);
    }
};

QTEST_GUILESS_MAIN(TestAudioDeviceSink)
#include "test_audiodevicesink.moc"
