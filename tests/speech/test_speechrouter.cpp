// SPDX-License-Identifier: GPL-3.0-or-later
#include "ispeechoutputs.h"
#include "ispeechsynthesizer.h"
#include "speecherror.h"
#include "speechjob.h"
#include "speechrouter.h"
#include "tspfilestream.h"
#include "tspvoice.h"
#include "wavefilewriter.h"
#include "waves.h"

#include <QTemporaryDir>
#include <QTest>

#include <mutex>

using namespace announcer;

namespace {

//! An engine that says every text as a tenth of a second of one sample
//! value per character, at a rate of its own, in the languages it has;
//! it fails to start, or fails every render before saying anything, when
//! told to.
class ToneSynthesizer final : public ISpeechSynthesizer {
public:
    ToneSynthesizer(std::string name, int rate, std::int16_t value, std::vector<unsigned> languages)
        : m_name{std::move(name)}
        , m_rate{rate}
        , m_value{value}
        , m_languages{std::move(languages)} {}

    [[nodiscard]] std::string name() const override { return m_name; }
    QString start() override { return startFailure; }
    [[nodiscard]] std::optional<ISpeechEngine::Voice>
    voiceFor(std::optional<unsigned> langId) const override {
        const unsigned language = langId.value_or(0x0804);
        if (std::find(m_languages.begin(), m_languages.end(), language) == m_languages.end())
            return std::nullopt;
        return ISpeechEngine::Voice{"v" + std::to_string(language), readsPinyin};
    }
    [[nodiscard]] int sampleRate(const std::string&) const override { return m_rate; }
    QString render(const std::string&, const QString& text, unsigned, Target& target) override {
        if (failRenders)
            return u"引擎坏了。"_qs;
        const std::vector<std::int16_t> tone(std::size_t(m_rate / 10), m_value);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!target.samples(tone))
                break;
            target.reached(i + 1);
        }
        return {};
    }

    QString startFailure;
    bool failRenders{false};
    bool readsPinyin{false};

private:
    std::string m_name;
    int m_rate;
    std::int16_t m_value;
    std::vector<unsigned> m_languages;
};

//! Keeps each part it is given as (rate, samples).
class PartRecorder final : public ISpeechSink {
public:
    void begin(int rate, std::shared_ptr<const SpeechJob>) override {
        std::lock_guard lock(mutex);
        parts.push_back({rate, {}});
    }
    void write(std::span<const std::int16_t> samples) override {
        std::lock_guard lock(mutex);
        parts.back().second.insert(parts.back().second.end(), samples.begin(), samples.end());
    }
    void end(std::function<void()> delivered) override {
        if (delivered)
            delivered();
    }
    std::mutex mutex;
    std::vector<std::pair<int, std::vector<std::int16_t>>> parts;
};

class TestOutputs final : public ISpeechOutputs {
public:
    [[nodiscard]] std::shared_ptr<ISpeechSink> defaultOutput() const override { return speakers; }
    void setAudioDevice(const QString&) override {}
    [[nodiscard]] std::shared_ptr<IWaveFile>
    createWaveFile(const QString& fileName, const IWaveFile::Format& format, int rate) override {
        return std::make_shared<WaveFileWriter>(fileName, rate, format);
    }
    std::shared_ptr<PartRecorder> speakers = std::make_shared<PartRecorder>();
};

//! A reading that cuts "中文|English|中文" into its stretches.
TSpVoice::Reading Stretches() {
    return [](QStringView text) {
        ReadingSegments segments;
        bool english = false;
        for (const QStringView part : text.split(u'|')) {
            segments.append(
                {english ? ReadingSegment::Language::English : ReadingSegment::Language::Chinese,
                 part.toString()});
            english = !english;
        }
        return segments;
    };
}

} // namespace

class TestSpeechRouter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A language's voice is the first engine's that has one, the preferred
    // engine asked first; its name says its engine.
    void voicesByEngineOrder() {
        ToneSynthesizer a("a", 16000, 1000, {0x0804});
        ToneSynthesizer b("b", 22050, 2000, {0x0804, 0x0409});
        auto outputs = std::make_shared<TestOutputs>();
        {
            SpeechRouter router({&a, &b}, outputs);
            QCOMPARE(router.voiceFor(0x0804)->name, "a/v2052");
            QCOMPARE(router.voiceFor(std::nullopt)->name, "a/v2052");
            QCOMPARE(router.voiceFor(0x0409)->name, "b/v1033");
            QVERIFY(!router.voiceFor(0x0407));
            QCOMPARE(router.sampleRate(), 16000);
        }
        SpeechRouter preferred({&a, &b}, outputs, "b");
        QCOMPARE(preferred.voiceFor(0x0804)->name, "b/v2052");
        QCOMPARE(preferred.engineNames(), (std::vector<std::string>{"b", "a"}));
    }

    // One utterance across two engines of two rates: each part is said by
    // its language's engine at its own rate, and the wave file holds each
    // at its length, resampled to the file's rate.
    void partsOfTwoEnginesAndRates() {
        ToneSynthesizer a("a", 16000, 1000, {0x0804});
        ToneSynthesizer b("b", 22050, 2000, {0x0409});
        auto outputs = std::make_shared<TestOutputs>();
        SpeechRouter router({&a, &b}, outputs);
        TSpVoice voice(router);
        voice.setReading(Stretches());
        // a reads no pinyin: the reading is not asked for, the text goes as typed.
        voice.Speak(u"<LANG LANGID=\"804\">一二|ab|三"_qs, 0);
        QCOMPARE(outputs->speakers->parts.size(), 1u);

        a.readsPinyin = true;
        outputs->speakers->parts.clear();
        voice.Speak(u"<LANG LANGID=\"804\">一二|ab|三"_qs, 0);
        const auto& parts = outputs->speakers->parts;
        QCOMPARE(parts.size(), 3u);
        QCOMPARE(parts[0].first, 16000);
        QCOMPARE(parts[0].second, std::vector<std::int16_t>(3200, 1000));
        QCOMPARE(parts[1].first, 22050);
        QCOMPARE(parts[1].second, std::vector<std::int16_t>(4410, 2000));
        QCOMPARE(parts[2].first, 16000);

        QTemporaryDir dir;
        TSpFileStream stream(router);
        stream.SetFormatType(TSpFileStream::FormatType32kHz8BitMono);
        stream.Open(dir.filePath(u"two.wav"_qs));
        voice.SetAudioOutputStream(&stream);
        voice.Speak(u"<LANG LANGID=\"804\">一二|ab|三"_qs, 0);
        stream.Close();
        const WaveInfo w = ReadWave(dir.filePath(u"two.wav"_qs));
        QCOMPARE(w.rate, 32000);
        QVERIFY2(qAbs(w.seconds - 0.5) < 0.01, qPrintable(QString::number(w.seconds)));
    }

    // A part whose engine fails before saying anything is said by the next
    // engine with a voice for its language; with none, the utterance fails
    // with the engine's error.
    void fallbackWhenAnEngineFails() {
        ToneSynthesizer a("a", 16000, 1000, {0x0804});
        ToneSynthesizer b("b", 22050, 2000, {0x0804});
        auto outputs = std::make_shared<TestOutputs>();
        SpeechRouter router({&a, &b}, outputs);
        TSpVoice voice(router);
        a.failRenders = true;
        voice.Speak(u"<LANG LANGID=\"804\">一"_qs, 0);
        QCOMPARE(outputs->speakers->parts.size(), 1u);
        QCOMPARE(outputs->speakers->parts[0].first, 22050);
        QCOMPARE(outputs->speakers->parts[0].second.front(), 2000);

        b.failRenders = true;
        voice.Speak(u"<LANG LANGID=\"804\">一"_qs, TSpVoice::FlagAsync);
        try {
            voice.WaitUntilDone(-1);
            QFAIL("the failure was not raised");
        } catch (const ESpeechError& e) {
            QCOMPARE(e.message(), u"引擎坏了。"_qs);
        }
    }

    // An engine that cannot start is left out; with none started every
    // call raises the first one's failure.
    void enginesThatCannotStart() {
        ToneSynthesizer a("a", 16000, 1000, {0x0804});
        ToneSynthesizer b("b", 22050, 2000, {0x0804});
        a.startFailure = u"a 的数据不见了。"_qs;
        auto outputs = std::make_shared<TestOutputs>();
        {
            SpeechRouter router({&a, &b}, outputs);
            QCOMPARE(router.engineNames(), std::vector<std::string>{"b"});
            QCOMPARE(router.voiceFor(0x0804)->name, "b/v2052");
        }
        ToneSynthesizer c("c", 16000, 1000, {0x0804});
        c.startFailure = u"c 也坏了。"_qs;
        SpeechRouter none({&a, &c}, outputs);
        QVERIFY_THROWS_EXCEPTION(ESpeechError, none.require());
        TSpVoice voice(none);
        try {
            voice.Speak(u"一"_qs, TSpVoice::FlagAsync);
            QFAIL("spoke without an engine");
        } catch (const ESpeechError& e) {
            QCOMPARE(e.message(), u"a 的数据不见了。"_qs);
        }
    }
};

QTEST_GUILESS_MAIN(TestSpeechRouter)
#include "test_speechrouter.moc"
