// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiodevicesink.h"
#include "instantspeechengine.h"
#include "longtext.h"
#include "pacedpcmdevice.h"
#include "readingfrontend.h"
#include "readinglexicon.h"
#include "realspeech.h"
#include "speecherror.h"
#include "speechjob.h"
#include "tspfilestream.h"
#include "tspvoice.h"
#include "waves.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace announcer;

namespace {

const QString Chinese = u"<LANG LANGID=\"804\">"_qs;
const QString English = u"<LANG LANGID=\"409\">"_qs;

//! Points voice at file as the speech tab's save does: format 28, open, bind
//! keeping the stream's format.
void BindToFile(TSpVoice& voice, TSpFileStream& stream, const QString& file) {
    stream.SetFormatType(28);
    stream.Open(file, 3, false);
    voice.SetAllowAudioOutputFormatChangesOnNextSet(false);
    voice.SetAudioOutputStream(&stream);
}

//! The save as the speech tab does it: bind, speak, wait, close.
void Save(TSpVoice& voice, TSpFileStream& stream, const QString& file, const QString& text) {
    BindToFile(voice, stream, file);
    voice.Speak(text, TSpVoice::FlagAsync);
    QVERIFY(voice.WaitUntilDone(-1));
    stream.Close();
}

QString LongEnglish(int sentences = 40) {
    QString text = English;
    for (int i = 0; i < sentences; ++i)
        text += u"The café opens at nine and closes at midnight, every day of the week. "_qs;
    return text;
}

//! About `characters` of Chinese announcement text, in sentences.
QString LongChinese(int characters) {
    return Chinese + LongChineseText(characters);
}

//! Speakers without sound that play at `speed` times real time.
std::shared_ptr<AudioDeviceSink> Speakers(PacedPcmDevice*& device, double speed) {
    device = new PacedPcmDevice(speed);
    return std::make_shared<AudioDeviceSink>(std::shared_ptr<PcmOutput>(device));
}

//! Keeps each part of the utterances it is given, its rate and samples, as
//! fast as they come.
class PartRecorder final : public ISpeechSink {
public:
    void begin(int sampleRate, std::shared_ptr<const SpeechJob>) override {
        rates.push_back(sampleRate);
        parts.emplace_back();
    }
    void write(std::span<const std::int16_t> samples) override {
        parts.back().insert(parts.back().end(), samples.begin(), samples.end());
    }
    void end(std::function<void()> delivered) override {
        if (delivered)
            delivered();
    }

    std::vector<int> rates;
    std::vector<std::vector<std::int16_t>> parts;
};

//! The parts voice says for text, rendered as fast as they come.
std::vector<std::vector<std::int16_t>> Parts(TSpVoice& voice, const QString& text) {
    auto recorder = std::make_shared<PartRecorder>();
    voice.setAudioOutput(recorder);
    voice.Speak(text, 0);
    voice.setAudioOutput(nullptr);
    return recorder->parts;
}

constexpr int Quiet = 300;

std::size_t LeadingSilence(const std::vector<std::int16_t>& s) {
    const auto loud = std::find_if(s.begin(), s.end(), [](int v) { return std::abs(v) > Quiet; });
    return std::size_t(loud - s.begin());
}

std::size_t TrailingSilence(const std::vector<std::int16_t>& s) {
    const auto loud = std::find_if(s.rbegin(), s.rend(), [](int v) { return std::abs(v) > Quiet; });
    return std::size_t(loud - s.rbegin());
}

//! How alike two renderings sound: the correlation of their samples, from
//! -1 to 1.
double Likeness(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    double ab = 0;
    double aa = 0;
    double bb = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

//! The longest run of silence between the first and the last sound.
std::size_t LongestInnerSilence(const std::vector<std::int16_t>& s) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (std::size_t i = LeadingSilence(s); i < s.size() - TrailingSilence(s); ++i) {
        run = std::abs(int(s[i])) > Quiet ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

class TestTSpVoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Saved speech is a 32 kHz, 8-bit unsigned, mono wave of plausible
    // length, audible, with headroom left (Mandarin at full volume reaches
    // full scale and clips), in either language.
    void saveFormatAndDuration_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("minSeconds");
        QTest::addColumn<double>("maxSeconds");
        QTest::newRow("chinese") << Chinese + u"星禾网吧，网吧星禾\r\n星禾网吧欢迎你！"_qs << 1.5
                                 << 12.0;
        QTest::newRow("english") << English + u"Welcome to the internet cafe. Enjoy your stay."_qs
                                 << 1.5 << 10.0;
        QTest::newRow("markup is text")
            << English + u"<b>bold</b> & </LANG> <LANG LANGID=\"804\">"_qs << 1.0 << 15.0;
    }
    void saveFormatAndDuration() {
        QFETCH(QString, text);
        QFETCH(double, minSeconds);
        QFETCH(double, maxSeconds);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"语音.wav"_qs);
        TSpVoice voice(RealSpeech());
        TSpFileStream stream(RealSpeech());
        Save(voice, stream, file, text);

        const WaveInfo w = ReadWave(file);
        QVERIFY(w.valid);
        QCOMPARE(w.rate, 32000);
        QCOMPARE(w.channels, 1);
        QCOMPARE(w.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
        QVERIFY2(w.seconds >= minSeconds && w.seconds <= maxSeconds,
                 qPrintable(QString::number(w.seconds)));
        QVERIFY2(w.peak > 3000, qPrintable(QString::number(w.peak)));
        QVERIFY2(w.peak < 29000, qPrintable(QString::number(w.peak)));
    }

    // Mandarin is spoken as Mandarin: each character is about one syllable,
    // where a voice reading them as letters would talk several times longer.
    void chineseIsSpokenAsSyllables() {
        QTemporaryDir dir;
        TSpVoice voice(RealSpeech());
        TSpFileStream stream(RealSpeech());
        Save(voice, stream, dir.filePath(u"a"_qs), Chinese + u"欢迎光临"_qs);
        const double four = ReadWave(dir.filePath(u"a"_qs)).seconds;
        Save(voice, stream, dir.filePath(u"b"_qs),
             Chinese + u"欢迎光临欢迎光临欢迎光临欢迎光临"_qs);
        const double sixteen = ReadWave(dir.filePath(u"b"_qs)).seconds;
        QVERIFY2(four > 0.4 && four < 3.0, qPrintable(QString::number(four)));
        QVERIFY2(sixteen > 2.5 * four, qPrintable(QString::number(sixteen)));
    }

    // The engine answers which of its voices speaks a language tag; a voice
    // that is not there is said as a language, naming no engine.
    void voicesForLanguages() {
        const ISpeechEngine& layer = RealSpeech(); // starts the engine
        const ISpeechSynthesizer& engine = EspeakSynthesizer::instance();
        auto name = [&engine](std::optional<unsigned> langId) {
            const std::optional<ISpeechEngine::Voice> voice = engine.voiceFor(langId);
            return voice ? QString::fromStdString(voice->name) : QString();
        };
        QCOMPARE(name(0x804), u"cmn-latn-pinyin"_qs);
        QCOMPARE(name(0x404), u"cmn-latn-pinyin"_qs);
        QCOMPARE(name(0xC04), u"yue"_qs);
        QCOMPARE(name(0x409), u"en-us"_qs);
        QCOMPARE(name(0x809), u"en"_qs);
        QCOMPARE(name(0x407), u"cmn-latn-pinyin"_qs);
        QCOMPARE(name(std::nullopt), u"cmn-latn-pinyin"_qs);
        QVERIFY(engine.voiceFor(0x804)->readsPinyin);
        QVERIFY(!engine.voiceFor(0x409)->readsPinyin);
        // The speech layer's voice names say their engine.
        QCOMPARE(layer.voiceFor(0x409)->name, "espeak-ng/en-us");

        struct Voiceless final : InstantSpeechEngine {
            [[nodiscard]] std::optional<Voice> voiceFor(std::optional<unsigned>) const override {
                return std::nullopt;
            }
        } voiceless;
        TSpVoice voice(voiceless);
        try {
            voice.Speak(English + u"hello"_qs, TSpVoice::FlagAsync);
            QFAIL("spoke without a voice");
        } catch (const ESpeechError& e) {
            QCOMPARE(e.message(), u"没有安装能说语言 409 的语音。"_qs);
        }
        QCOMPARE(voiceless.posted.load(), 0);
    }

    // Through the reading front end a notice in Chinese with English in it
    // is said by both voices in one utterance: the Mandarin voice its
    // syllables, the English voice the initials, each stretch as long as
    // its voice says it alone, with no more pause at a switch than the
    // Mandarin voice makes at a comma; the saved file holds all three.
    void englishInChineseBySecondVoice() {
        const std::shared_ptr<const ReadingLexicon> lexicon =
            ReadingLexicon::open(QStringLiteral(LEXICON));
        QVERIFY(lexicon);
        TSpVoice reading(RealSpeech());
        reading.setReading(
            [lexicon](QStringView text) { return ReadingFrontEnd(lexicon, nullptr).read(text); });
        TSpVoice plain(RealSpeech());

        const auto notice = Parts(reading, Chinese + u"请出示VIP卡"_qs);
        QCOMPARE(notice.size(), 3u);
        const auto before = Parts(plain, Chinese + u"qing3 chu1 shi4"_qs);
        const auto english = Parts(plain, English + u"V I P"_qs);
        const auto after = Parts(plain, Chinese + u"ka3"_qs);
        const auto mandarinLetters = Parts(plain, Chinese + u"V I P"_qs);
        auto near = [](std::size_t a, std::size_t b) {
            return std::abs(double(a) - double(b)) <= 0.03 * double(b) + 100;
        };
        const QString lengths = QStringLiteral("parts %1 %2 %3; alone %4 %5 %6; Mandarin VIP %7")
                                    .arg(notice[0].size())
                                    .arg(notice[1].size())
                                    .arg(notice[2].size())
                                    .arg(before[0].size())
                                    .arg(english[0].size())
                                    .arg(after[0].size())
                                    .arg(mandarinLetters[0].size());
        QVERIFY2(near(notice[0].size(), before[0].size()), qPrintable(lengths));
        QVERIFY2(near(notice[1].size(), english[0].size()), qPrintable(lengths));
        QVERIFY2(near(notice[2].size(), after[0].size()), qPrintable(lengths));
        // The English voice's own sound, not the Mandarin voice's letters.
        const QString likeness = QStringLiteral("like the English voice %1, the Mandarin %2")
                                     .arg(Likeness(notice[1], english[0]))
                                     .arg(Likeness(notice[1], mandarinLetters[0]));
        QVERIFY2(Likeness(notice[1], english[0]) > 0.5, qPrintable(likeness));
        QVERIFY2(Likeness(notice[1], mandarinLetters[0]) < 0.25, qPrintable(likeness));

        const std::size_t comma =
            LongestInnerSilence(Parts(plain, Chinese + u"qing3 chu1 shi4, ka3"_qs)[0]);
        const std::size_t first = TrailingSilence(notice[0]) + LeadingSilence(notice[1]);
        const std::size_t second = TrailingSilence(notice[1]) + LeadingSilence(notice[2]);
        const QString gaps = QStringLiteral("switches %1 and %2 samples, comma %3")
                                 .arg(first)
                                 .arg(second)
                                 .arg(comma);
        QVERIFY2(first <= comma && second <= comma, qPrintable(gaps));
        qInfo().noquote() << lengths << '|' << likeness << '|' << gaps;

        QTemporaryDir dir;
        TSpFileStream stream(RealSpeech());
        Save(reading, stream, dir.filePath(u"vip"_qs), Chinese + u"请出示VIP卡"_qs);
        const double total = double(notice[0].size() + notice[1].size() + notice[2].size());
        const WaveInfo w = ReadWave(dir.filePath(u"vip"_qs));
        QCOMPARE(w.rate, 32000);
        QVERIFY2(qAbs(w.seconds - total / 22050) < 0.03,
                 qPrintable(QStringLiteral("%1 s, parts %2 s").arg(w.seconds).arg(total / 22050)));
    }

    // An empty text still gives a complete, valid wave; an existing file of
    // that name is replaced; one stream object writes two files in a row.
    void emptyTextReplaceAndReuse() {
        QTemporaryDir dir;
        const QString first = dir.filePath(u"empty.wav"_qs);
        const QString second = dir.filePath(u"second.wav"_qs);
        {
            QFile junk(first);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(100000, 'x'));
        }
        TSpVoice voice(RealSpeech());
        TSpFileStream stream(RealSpeech());
        Save(voice, stream, first, Chinese);
        Save(voice, stream, second, Chinese + u"你好"_qs);

        const WaveInfo empty = ReadWave(first);
        QVERIFY(empty.valid);
        QCOMPARE(empty.rate, 32000);
        QCOMPARE(empty.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
        QVERIFY2(empty.seconds < 0.1, qPrintable(QString::number(empty.seconds)));
        QVERIFY(QFileInfo(first).size() < 1000);
        QVERIFY(ReadWave(second).seconds > 0.2);
    }

    // Async Speak queues and returns before the speech is rendered;
    // WaitUntilDone waits for it. Without the flag Speak itself waits.
    void asyncAndWait() {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"long.wav"_qs);
        TSpVoice voice(RealSpeech());
        TSpFileStream stream(RealSpeech());
        stream.SetFormatType(28);
        stream.Open(file);
        voice.SetAudioOutputStream(&stream);
        voice.Speak(LongEnglish(), TSpVoice::FlagAsync);
        QVERIFY(!voice.WaitUntilDone(0));
        QVERIFY(voice.WaitUntilDone(-1));
        voice.Speak(English + u"one more sentence"_qs, 0);
        QVERIFY(voice.WaitUntilDone(0));
        stream.Close();
        QVERIFY(ReadWave(file).seconds > 60);
    }

    // A save asked for while a long preview plays is written at once; the
    // preview plays on meanwhile, and a cancel silences it at once.
    void saveDoesNotWaitForPlayingPreview() {
        QTemporaryDir dir;
        const QString saveText =
            Chinese + u"星禾网吧欢迎你！本店营业时间为早上九点至午夜十二点。"_qs;
        TSpVoice voice(RealSpeech());
        TSpFileStream stream(RealSpeech());
        Save(voice, stream, dir.filePath(u"alone.wav"_qs), saveText);
        const double alone = ReadWave(dir.filePath(u"alone.wav"_qs)).seconds;

        PacedPcmDevice* device{};
        voice.setAudioOutput(Speakers(device, 1.0));
        const std::shared_ptr<SpeechJob> preview = voice.speakAsync(LongEnglish()); // > 1 min
        QTRY_VERIFY(device->written > 0);
        const QString file = dir.filePath(u"during.wav"_qs);
        stream.Open(file);
        voice.SetAudioOutputStream(&stream);
        const std::shared_ptr<SpeechJob> save = voice.speakAsync(saveText);
        QVERIFY(save->wait(30000));
        stream.Close();
        QVERIFY(save->error().isEmpty());
        QVERIFY(!preview->finished());
        QCOMPARE(save->done(), save->total());

        const WaveInfo w = ReadWave(file);
        QCOMPARE(w.rate, 32000);
        QCOMPARE(w.channels, 1);
        QCOMPARE(w.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
        QVERIFY2(qAbs(w.seconds - alone) < 0.02 * alone,
                 qPrintable(QStringLiteral("%1 s, alone %2 s").arg(w.seconds).arg(alone)));

        preview->cancel();
        QVERIFY(preview->wait(2000));
        const long long heard = device->written;
        QTest::qWait(300);
        QCOMPARE(device->written.load(), heard);
        QVERIFY(device->flushes > 0);
        QVERIFY2(heard < 22050LL * 30, qPrintable(QString::number(heard)));
    }

    // A long save while a long preview plays faster than real time: the file
    // makes way for the speakers at sentence ends, and neither loses nor
    // repeats a sentence: both are as long as when rendered alone, give or
    // take the short pause espeak-ng may put where it switched languages.
    void interleavedRenderingLosesNothing() {
        QTemporaryDir dir;
        const QString previewText = LongEnglish(40); // about 3 minutes
        const QString saveText = LongChinese(5000);  // about 23 minutes
        TSpVoice voice(RealSpeech());
        TSpFileStream stream(RealSpeech());
        // Alone first, Chinese before English as below: espeak-ng speaks a
        // little slower for good once it has spoken Mandarin.
        Save(voice, stream, dir.filePath(u"alone.wav"_qs), saveText);
        const double saveAlone = ReadWave(dir.filePath(u"alone.wav"_qs)).seconds;
        stream.SetFormatType(22); // the engine's own format: what the speakers get
        stream.Open(dir.filePath(u"preview.wav"_qs));
        voice.SetAudioOutputStream(&stream);
        voice.Speak(previewText, 0);
        stream.Close();
        SF_INFO info{};
        SNDFILE* f = sf_open(QFile::encodeName(dir.filePath(u"preview.wav"_qs)).constData(),
                             SFM_READ, &info);
        QVERIFY(f);
        sf_close(f);
        const double previewAlone = double(info.frames);

        PacedPcmDevice* device{};
        voice.setAudioOutput(Speakers(device, 30.0));
        const std::shared_ptr<SpeechJob> preview = voice.speakAsync(previewText);
        QTRY_VERIFY(device->written > 0);
        const QString file = dir.filePath(u"during.wav"_qs);
        stream.SetFormatType(28);
        stream.Open(file);
        voice.SetAudioOutputStream(&stream);
        const long long before = device->written;
        const std::shared_ptr<SpeechJob> save = voice.speakAsync(saveText);
        QVERIFY(save->wait(120000));
        const long long duringSave = device->written - before;
        stream.Close();
        QVERIFY(preview->wait(120000));
        QVERIFY(save->error().isEmpty() && preview->error().isEmpty());

        // More was heard during the save than the engine renders ahead:
        // the speakers were fed while the file was being written.
        QVERIFY2(duringSave > 22050 * SpeechScheduler::LookAhead,
                 qPrintable(QString::number(duringSave)));
        const double heard = double(device->written);
        QVERIFY2(qAbs(heard - previewAlone) < 22050 * 1.0,
                 qPrintable(QStringLiteral("%1 samples, alone %2").arg(heard).arg(previewAlone)));
        const double saved = ReadWave(file).seconds;
        QVERIFY2(qAbs(saved - saveAlone) < 1.0,
                 qPrintable(QStringLiteral("%1 s, alone %2 s").arg(saved).arg(saveAlone)));
    }

    // Progress counts characters up to the total; a cancel stops the
    // rendering within moments, the partial file can be discarded, and the
    // engine goes on with the next utterance.
    void progressAndCancel() {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"partial.wav"_qs);
        TSpVoice voice(RealSpeech());
        TSpFileStream stream(RealSpeech());
        BindToFile(voice, stream, file);
        const QString text = LongChinese(3000);
        const std::shared_ptr<SpeechJob> job = voice.speakAsync(text);
        QCOMPARE(job->total(), text.size() - Chinese.size());
        QList<qint64> seen;
        QElapsedTimer waited;
        waited.start();
        while (job->done() < 200 && waited.elapsed() < 60000) {
            if (seen.isEmpty() || seen.last() != job->done())
                seen << job->done();
            QThread::msleep(1);
        }
        job->cancel();
        QVERIFY(job->wait(1000));
        QVERIFY(job->cancelled());
        QVERIFY(job->error().isEmpty());
        QVERIFY2(job->done() > 0 && job->done() < job->total(),
                 qPrintable(QString::number(job->done())));
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QVERIFY2(seen.size() > 3, "progress moves in steps, not from nothing to all");
        stream.discard();
        QVERIFY(!stream.isOpen());
        QVERIFY(!QFile::exists(file));

        Save(voice, stream, dir.filePath(u"next.wav"_qs), Chinese + u"你好"_qs);
        QVERIFY(ReadWave(dir.filePath(u"next.wav"_qs)).seconds > 0.2);
    }

    // The default output on a machine without a sound card: no crash, no
    // hang, the queue drains. After a save, speech goes to the default output
    // again instead of the closed file.
    void defaultOutputAndRebindAfterSave() {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"saved.wav"_qs);
        TSpVoice voice(RealSpeech());
        voice.Speak(English + u"Hello there."_qs, TSpVoice::FlagAsync);
        voice.Speak(Chinese + u"你好"_qs, TSpVoice::FlagAsync);
        QVERIFY(voice.WaitUntilDone(60000));

        TSpFileStream stream(RealSpeech());
        Save(voice, stream, file, Chinese + u"保存"_qs);
        const qint64 size = QFileInfo(file).size();
        voice.Speak(English + u"This preview is not written to the saved file."_qs,
                    TSpVoice::FlagAsync);
        QVERIFY(voice.WaitUntilDone(60000));
        QCOMPARE(QFileInfo(file).size(), size);
        QVERIFY(!stream.isOpen());
    }

    // Errors: a file that cannot be created names itself; unsupported values
    // are refused before anything is written.
    void openErrors() {
        TSpFileStream stream(RealSpeech());
        stream.SetFormatType(28);
        const QString missing = u"/nonexistent-folder/sub/语音.wav"_qs;
        try {
            stream.Open(missing);
            QFAIL("Open raised nothing");
        } catch (const ESpeechError& e) {
            QVERIFY2(e.message().contains(missing), qPrintable(e.message()));
        }
        QVERIFY(!stream.isOpen());
        QTemporaryDir dir;
        const QString folderAsFile = dir.path();
        QVERIFY_THROWS_EXCEPTION(ESpeechError, stream.Open(folderAsFile));
        QVERIFY_THROWS_EXCEPTION(ESpeechError, stream.Open(dir.filePath(u"x.wav"_qs), 2));
        QVERIFY_THROWS_EXCEPTION(ESpeechError, stream.SetFormatType(3));
        QVERIFY_THROWS_EXCEPTION(ESpeechError, stream.SetFormatType(40));
        QCOMPARE(stream.FormatType(), 28);
        QVERIFY(!QFile::exists(dir.filePath(u"x.wav"_qs)));
    }

    // SAPI's format table: rate, bits and channels from the type, and the
    // file is written in that format.
    void formatTypes_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("channels");
        QTest::newRow("8k8m") << 4 << 8000 << 8 << 1;
        QTest::newRow("11k16s") << 11 << 11025 << 16 << 2;
        QTest::newRow("22k16m") << 22 << 22050 << 16 << 1;
        QTest::newRow("32k8m") << 28 << 32000 << 8 << 1;
        QTest::newRow("48k16s") << 39 << 48000 << 16 << 2;
    }
    void formatTypes() {
        QFETCH(int, type);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(int, channels);
        TSpFileStream stream(RealSpeech());
        stream.SetFormatType(type);
        QCOMPARE(stream.sampleRate(), rate);
        QCOMPARE(stream.bitsPerSample(), bits);
        QCOMPARE(stream.channels(), channels);

        QTemporaryDir dir;
        const QString file = dir.filePath(u"f.wav"_qs);
        TSpVoice voice(RealSpeech());
        stream.Open(file);
        voice.SetAllowAudioOutputFormatChangesOnNextSet(false);
        voice.SetAudioOutputStream(&stream);
        voice.Speak(English + u"format"_qs, 0);
        stream.Close();
        const WaveInfo w = ReadWave(file);
        QCOMPARE(w.rate, rate);
        QCOMPARE(w.channels, channels);
        QCOMPARE(w.format & SF_FORMAT_SUBMASK, bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
        QVERIFY(w.seconds > 0.2 && w.seconds < 3);
    }

    // Where the engine's data is missing, the first Speak and Open raise a
    // clear error instead of ending the program.
    void engineMissing() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"espeak-ng-data"_qs));
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ESPEAK_DATA_PATH"_qs, dir.path());
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(SPEECH_PROBE), {dir.filePath(u"out.wav"_qs)});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput());
        QCOMPARE(probe.exitCode(), 2);
        QVERIFY2(out.contains(u"voice: 找不到语音合成引擎（espeak-ng）"_qs), qPrintable(out));
        QVERIFY2(out.contains(u"stream: 找不到语音合成引擎（espeak-ng）"_qs), qPrintable(out));
        QVERIFY(!QFile::exists(dir.filePath(u"out.wav"_qs)));
    }
};

QTEST_GUILESS_MAIN(TestTSpVoice)
#include "test_tspvoice.moc"
