// Preview latency: from the preview asked for (what the speech tab's "试听"
// does, on the engine loaded from its module as the program loads it) to
// the first sound reaching the audio server, beside the espeak-ng
// command-line program speaking the same sentence to the same server.
//   speech_preview [RUNS]
// Needs a PulseAudio (or PipeWire) server whose default sink's monitor can
// be recorded with parec; medians of RUNS runs per sentence.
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
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    }
    ~Monitor() {
        m_stop = true;
        kill(m_parec, SIGTERM);
        m_reader.join();
        waitpid(m_parec, nullptr, 0);
        std::fclose(m_pipe);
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;

    MediaEngineProxy media;
    SpeechEngineProxy speech;
    EngineLoader loader(media, speech);
    loader.Start({QStringLiteral(PROGRAM_DIR)});
    speech.Require(); // as in the program, loaded right after the first paint
    // The first preview comes once text has been typed, a few seconds later.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    TSpVoice voice(speech);
    Monitor monitor;

    struct Sentence {
        const char* name;
        QString text;
        int item; // the language's item in the radio group
        const char* cliVoice;
    };
    const Sentence sentences[] = {
        {"Chinese", u"星禾网吧欢迎你！"_qs, 0, "cmn-latn-pinyin"},
        {"English", u"Welcome to the internet cafe."_qs, 1, "en-us"},
    };
    // The languages take turns, as at the desk: every preview after the
    // first switches the voice. The first preview of the run (the voice's
    // data read for the first time) is reported on its own.
    std::vector<double> ours[2];
    std::vector<double> cli[2];
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const Sentence& s = sentences[k];
            monitor.ArmAfterQuiet(300);
            const auto start = Clock::now();
            voice.Speak(SpeechTexts::PreviewText(SpeechTexts::MemoText(s.text), s.item),
                        TSpVoice::FlagAsync);
            ours[k].push_back(Ms(start, monitor.FirstSound()));
            voice.WaitUntilDone(-1);

            monitor.ArmAfterQuiet(300);
            QProcess espeak;
            const auto cliStart = Clock::now();
            espeak.start(u"espeak-ng"_qs, {u"-v"_qs, QString::fromLatin1(s.cliVoice), s.text});
            cli[k].push_back(Ms(cliStart, monitor.FirstSound()));
            espeak.waitForFinished(-1);
        }
    }
    std::printf("first preview of the run (%s): %.0f ms\n", sentences[0].name, ours[0].front());
    std::printf("%-8s %22s %22s %7s\n", "", "announcer preview (ms)", "espeak-ng program (ms)",
                "ratio");
    for (int k = 0; k < 2; ++k) {
        const double a = Median(ours[k]);
        const double b = Median(cli[k]);
        std::printf("%-8s %22.0f %22.0f %6.2fx\n", sentences[k].name, a, b, a / b);
        std::printf("  each run, ours:");
        for (double v : ours[k])
            std::printf(" %.0f", v);
        std::printf("; espeak-ng:");
        for (double v : cli[k])
            std::printf(" %.0f", v);
        std::printf("\n");
    }
    return 0;
}
