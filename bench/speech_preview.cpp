// SPDX-License-Identifier: GPL-3.0-or-later
// Preview latency: from the preview asked for (what the speech tab's "试听"
// does, on the engine loaded from its module as the program loads it) to
// the first sound reaching the audio server, beside the espeak-ng
// command-line program speaking the same sentence to the same server.
//   speech_preview [RUNS]
// Three figures per language, medians of RUNS runs:
//   - first: the first preview of a fresh process (engine module, voice data
//     and sound server connection all new), a few seconds after its start;
//   - later: previews of one process after its first, the languages taking
//     turns as at the desk;
//   - espeak-ng: the command-line program, a fresh process each time;
// and from a stop (what "全部停止" and Esc do) during a long preview to the
// last sound on the server.
// Needs a PulseAudio (or PipeWire) server whose default sink's monitor can
// be recorded with parec; bench/speech_preview.sh starts a private one.
//
// The recorder runs 2.5 s before anything is measured. A PulseAudio null
// sink with nothing asking for a short latency renders ahead in blocks of up
// to two seconds, and takes up the recorder's 5 ms only once the block under
// way is done: a stream that starts in that window waits for the rest of it
// (0.1-2 s), whichever program made the stream, which is the server's
// settling and not the program's latency.
#include "engineloader.h"
#include "mediaengineproxy.h"
#include "speechengineproxy.h"
#include "speechtexts.h"
#include "tspvoice.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace announcer;
using Clock = std::chrono::steady_clock;

namespace {

//! Records the default sink's monitor and tells when sound first arrives
//! after it was armed.
class Monitor {
public:
    Monitor() {
        QProcess pactl;
        pactl.start(u"pactl"_qs, {u"get-default-sink"_qs});
        pactl.waitForFinished();
        const QByteArray source = pactl.readAllStandardOutput().trimmed() + ".monitor";
        int fds[2];
        if (source == ".monitor" || pipe(fds) != 0) {
            std::fprintf(stderr, "speech_preview: no audio server to record\n");
            std::exit(2);
        }
        m_parec = fork();
        if (m_parec == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            execlp("parec", "parec", "--raw", "--latency-msec=5", "--format=s16le", "--rate=22050",
                   "--channels=1", "-d", source.constData(), nullptr);
            _exit(127);
        }
        close(fds[1]);
        m_pipe = fdopen(fds[0], "r");
        m_reader = std::thread([this] { read(); });
        m_started = Clock::now();
    }
    ~Monitor() {
        m_stop = true;
        kill(m_parec, SIGTERM);
        m_reader.join();
        waitpid(m_parec, nullptr, 0);
        std::fclose(m_pipe);
    }

    //! Waits until the recorder has run for ms.
    void Settle(int ms) const {
        std::this_thread::sleep_until(m_started + std::chrono::milliseconds(ms));
    }
    //! Waits for quiet lasting quietMs, then arms.
    void ArmAfterQuiet(int quietMs) {
        std::unique_lock lock(m_mutex);
        // Quiet brings no notice: look again every few milliseconds.
        while (Clock::now() - m_lastLoud <= std::chrono::milliseconds(quietMs))
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        m_armed = true;
        m_heard.reset();
    }
    //! The last time sound arrived.
    Clock::time_point LastSound() {
        std::lock_guard lock(m_mutex);
        return m_lastLoud;
    }
    //! The time sound first arrived after arming; waits up to 10 s.
    std::optional<Clock::time_point> FirstSound() {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_heard.has_value(); });
        return m_heard;
    }

private:
    void read() {
        std::vector<std::int16_t> block(32); // 1.5 ms
        while (!m_stop && std::fread(block.data(), 2, block.size(), m_pipe) == block.size()) {
            const auto now = Clock::now();
            int peak = 0;
            for (const std::int16_t s : block)
                peak = std::max(peak, std::abs(int(s)));
            if (peak < 300)
                continue;
            {
                std::lock_guard lock(m_mutex);
                m_lastLoud = now;
                if (m_armed && !m_heard) {
                    m_heard = now;
                    m_armed = false;
                }
            }
            m_changed.notify_all();
        }
    }

    Clock::time_point m_started;
    pid_t m_parec{-1};
    FILE* m_pipe{nullptr};
    std::thread m_reader;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Clock::time_point m_lastLoud{};
    bool m_armed{false};
    std::optional<Clock::time_point> m_heard;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Ms(Clock::time_point from, std::optional<Clock::time_point> to) {
    return to ? std::chrono::duration<double, std::milli>(*to - from).count() : -1;
}

struct Sentence {
    const char* name;
    QString text;
    int item; // the language's item in the radio group
    const char* cliVoice;
};

const Sentence Sentences[] = {
    {"Chinese", u"星禾网吧欢迎你！"_qs, 0, "cmn-latn-pinyin"},
    {"English", u"Welcome to the internet cafe."_qs, 1, "en-us"},
};

void Speak(TSpVoice& voice, const Sentence& s) {
    voice.Speak(SpeechTexts::previewText(SpeechTexts::memoText(s.text), s.item),
                TSpVoice::FlagAsync);
}

//! The engines loaded as the program loads them, and the pause before the
//! first preview, when text is being typed.
struct Program {
    MediaEngineProxy media;
    SpeechEngineProxy speech;
    EngineLoader loader{media, speech};

    Program() {
        loader.start({QStringLiteral(PROGRAM_DIR)});
        speech.require(); // as in the program, loaded right after the first paint
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
};

//! The child of a fresh-process run: starts as the program does, speaks
//! sentence k once and prints the moment it asked for it.
int FirstPreview(int k) {
    Program program;
    TSpVoice voice(program.speech);
    const auto start = Clock::now();
    Speak(voice, Sentences[k]);
    std::printf("%" PRId64 "\n", std::int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                  start.time_since_epoch())
                                                  .count()));
    voice.WaitUntilDone(-1);
    return 0;
}

//! Runs FirstPreview(k) in a fresh process: the time from its request to
//! the first sound, or -1.
double FreshFirstPreview(Monitor& monitor, int k) {
    monitor.ArmAfterQuiet(300);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {u"--first"_qs, QString::number(k)});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const qint64 ns = child.readAllStandardOutput().trimmed().toLongLong(&ok);
    if (!ok)
        return -1;
    return Ms(Clock::time_point(std::chrono::nanoseconds(ns)), monitor.FirstSound());
}

double Cli(Monitor& monitor, int k) {
    monitor.ArmAfterQuiet(300);
    QProcess espeak;
    const auto start = Clock::now();
    espeak.start(u"espeak-ng"_qs,
                 {u"-v"_qs, QString::fromLatin1(Sentences[k].cliVoice), Sentences[k].text});
    const double ms = Ms(start, monitor.FirstSound());
    espeak.waitForFinished(-1);
    return ms;
}

void PrintRuns(const char* what, const std::vector<double>& v) {
    std::printf("  %s:", what);
    for (double ms : v)
        std::printf(" %.0f", ms);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--first") == 0)
        return FirstPreview(std::atoi(argv[2]) == 1 ? 1 : 0);
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 7);

    Monitor monitor;
    monitor.Settle(2500);

    // Fresh processes: each one's first preview, beside the espeak-ng program
    // (a fresh process each time too), the languages taking turns.
    std::vector<double> first[2];
    std::vector<double> cliRuns[2];
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            first[k].push_back(FreshFirstPreview(monitor, k));
            cliRuns[k].push_back(Cli(monitor, k));
        }
    }

    // One process: every preview after its first switches the language.
    std::vector<double> later[2];
    std::vector<double> stopped;
    {
        Program program;
        TSpVoice voice(program.speech);
        Speak(voice, Sentences[0]); // this process's first preview: not a later one
        voice.WaitUntilDone(-1);
        for (int i = 0; i < runs; ++i) {
            for (int k : {1, 0}) {
                monitor.ArmAfterQuiet(300);
                const auto start = Clock::now();
                Speak(voice, Sentences[k]);
                later[k].push_back(Ms(start, monitor.FirstSound()));
                voice.WaitUntilDone(-1);
            }
        }
        QString longText;
        for (int i = 0; i < 10; ++i)
            longText += u"The cafe opens at nine and closes at midnight. "_qs;
        for (int i = 0; i < runs; ++i) {
            monitor.ArmAfterQuiet(300);
            voice.Speak(SpeechTexts::previewText(SpeechTexts::memoText(longText), 1),
                        TSpVoice::FlagAsync);
            monitor.FirstSound();
            std::this_thread::sleep_for(std::chrono::milliseconds(1000 + 37 * i));
            const auto stop = Clock::now();
            voice.purge();
            voice.WaitUntilDone(-1);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            stopped.push_back(Ms(stop, monitor.LastSound()));
        }
    }

    std::printf("ms from the preview asked for to its first sound on the server, medians of %d runs"
                " (-1: not heard)\n",
                runs);
    std::printf("%-8s %14s %15s %19s\n", "", "first preview", "later previews",
                "espeak-ng program");
    for (int k = 0; k < 2; ++k)
        std::printf("%-8s %14.0f %15.0f %19.0f\n", Sentences[k].name, Median(first[k]),
                    Median(later[k]), Median(cliRuns[k]));
    std::printf("from a stop to the last sound: %.0f ms\n", Median(stopped));
    for (int k = 0; k < 2; ++k) {
        std::printf("%s, each run:\n", Sentences[k].name);
        PrintRuns("first", first[k]);
        PrintRuns("later", later[k]);
        PrintRuns("espeak-ng", cliRuns[k]);
    }
    PrintRuns("stop", stopped);
    return 0;
}
