// SPDX-License-Identifier: GPL-3.0-or-later
// What the reading front end costs a preview and a save, through the real
// speech layer (the router over espeak-ng), each beside the same text
// spoken as typed (no front end):
//
//   reading_cost [previews=21] [saves=3] [characters=20000]
//
// - a preview of a 100-character notice: from Speak to its first sample,
//   and the front end's own reading of the text, medians of `previews`;
// - a save of `characters` characters into a 32 kHz 8-bit mono wave file,
//   whole, medians of `saves`, and their ratio;
// - the front end alone on 1,000 to `characters` characters, per character,
//   to show the time grows with the length and no faster.
#include "readingfrontend.h"
#include "readinglexicon.h"
#include "realspeech.h"
#include "speechjob.h"
#include "tspfilestream.h"
#include "tspvoice.h"
#include "userlexicon.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

using namespace announcer;

namespace {

const QString Chinese = QStringLiteral("<LANG LANGID=\"804\">");

// A notice of 100 characters with numbers, times, money, English and
// polyphones (bench_reading's).
const QString Notice =
    u"欢迎光临朔岚网吧！会员充值满100元送20元，活动截止到2027年1月2日。12号机的客人，"
    "您的余额不足，请尽快到前台充值。本店WiFi密码是88888888，下午2:30重新启动，谢谢合作，祝您愉快。"_qs;

using Clock = std::chrono::steady_clock;

//! Notes when the first sample of an utterance arrives; takes the rest as
//! fast as it comes.
class FirstSample final : public ISpeechSink {
public:
    void begin(int, std::shared_ptr<const SpeechJob>) override {}
    void write(std::span<const std::int16_t> samples) override {
        if (!samples.empty() && !m_seen.exchange(true))
            first = Clock::now();
    }
    void end(std::function<void()> delivered) override {
        if (delivered)
            delivered();
    }
    void reset() { m_seen = false; }
    Clock::time_point first;

private:
    std::atomic<bool> m_seen{false};
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString TextOf(int characters) {
    QString text;
    while (text.size() < characters)
        text += Notice;
    text.truncate(characters);
    return text;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int previews = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const int saves = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    const int characters = argc > 3 ? std::max(1000, atoi(argv[3])) : 20000;

    const std::shared_ptr<const ReadingLexicon> lexicon =
        ReadingLexicon::open(QStringLiteral(LEXICON));
    if (!lexicon) {
        std::fprintf(stderr, "no lexicon at %s\n", LEXICON);
        return 1;
    }
    QTemporaryDir dataFolder;
    // As the program reads it: the installed lexicon and the data folder's
    // reading.ini looked at again, at every preview and save.
    const auto user = [&dataFolder] { return UserLexicon::forDataFolder(dataFolder.path()); };
    TSpVoice plain(RealSpeech());
    TSpVoice reading(RealSpeech());
    reading.setReading([&lexicon, &user](QStringView text) {
        return ReadingFrontEnd(lexicon, user()).read(text);
    });

    // Preview: Speak to the first sample, alternating the two voices.
    auto sink = std::make_shared<FirstSample>();
    plain.setAudioOutput(sink);
    reading.setAudioOutput(sink);
    const QString preview = Chinese + Notice.left(100);
    std::vector<double> plainMs, readingMs, frontEndMs;
    for (int i = 0; i < previews + 1; ++i) {
        for (TSpVoice* voice : {&plain, &reading}) {
            sink->reset();
            const auto start = Clock::now();
            voice->Speak(preview, TSpVoice::FlagAsync);
            voice->WaitUntilDone(-1);
            if (i > 0) // the first of each warms up
                (voice == &plain ? plainMs : readingMs).push_back(Ms(sink->first - start));
        }
        const auto start = Clock::now();
        const ReadingSegments segments = ReadingFrontEnd(lexicon, user()).read(Notice.left(100));
        if (i > 0 && !segments.isEmpty())
            frontEndMs.push_back(Ms(Clock::now() - start));
    }
    std::printf("preview of 100 characters, Speak to first sample (ms, median of %d):\n", previews);
    std::printf("  as typed %.2f, through the front end %.2f (added %.2f); front end alone %.3f\n",
                Median(plainMs), Median(readingMs), Median(readingMs) - Median(plainMs),
                Median(frontEndMs));

    // Save: the whole text into a wave file.
    QTemporaryDir out;
    TSpFileStream stream(RealSpeech());
    auto save = [&](TSpVoice& voice, const QString& text) {
        stream.SetFormatType(TSpFileStream::FormatType32kHz8BitMono);
        stream.Open(out.filePath(u"save"_qs));
        voice.SetAllowAudioOutputFormatChangesOnNextSet(false);
        voice.SetAudioOutputStream(&stream);
        const auto start = Clock::now();
        voice.Speak(text, 0);
        stream.Close();
        voice.SetAudioOutputStream(nullptr);
        return Ms(Clock::now() - start) / 1000;
    };
    const QString long_ = Chinese + TextOf(characters);
    std::vector<double> plainS, readingS;
    for (int i = 0; i < saves; ++i) {
        plainS.push_back(save(plain, long_));
        readingS.push_back(save(reading, long_));
    }
    std::printf("save of %d characters (s, median of %d): as typed %.2f, through the front end "
                "%.2f, ratio %.3f\n",
                characters, saves, Median(plainS), Median(readingS),
                Median(readingS) / Median(plainS));

    // The front end alone, by length.
    std::printf("front end alone:");
    for (int n : {1000, 5000, characters}) {
        const QString text = TextOf(n);
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i) {
            const auto start = Clock::now();
            const ReadingSegments segments = ReadingFrontEnd(lexicon, user()).read(text);
            if (!segments.isEmpty())
                ms.push_back(Ms(Clock::now() - start));
        }
        std::printf(" %d characters %.2f ms (%.3f us each);", n, Median(ms), Median(ms) * 1000 / n);
    }
    std::printf("\n");
    return 0;
}
