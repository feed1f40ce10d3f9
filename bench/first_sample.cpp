// SPDX-License-Identifier: GPL-3.0-or-later
// From a request to the first sample on the sound server, for the real window
// and its engines, loaded from their modules after the first paint as the
// program loads them, beside `paplay` playing the same file:
//   - first:     a double-click on a clip, the first clip after the start;
//   - cut:       a double-click on a second clip while the first plays, at a
//                random moment of it (so at a random phase of whatever cycle
//                the playback runs in);
//   - stop:      Esc at a random moment of the second clip, to the last sample
//                heard (beside paplay ended by SIGTERM);
//   - scheduled: entries of the schedule, one a second, each from the start of
//                its second (the first also the first clip after the start): a
//                short clip, so each has ended before the next second; at
//                least 64 entries over all runs, reported as median, p95 and
//                maximum.
// The sound server's default sink must be a null sink; its monitor is recorded
// with `parec`, and the first sample above a level after the request is taken
// as the moment the sound was heard. The recorder's own delay is the same for
// both sides. Each run starts a fresh copy of the window in a child process.
//
//   first_sample [runs=7] [wav|mp3] [mpv options to try: name=value,...] [seed]
//
// The options are libmpv's, for the files it plays (the sound file engine
// plays WAV and MP3 clips on the sound server); "warm-up=no" starts libmpv
// without its warm-up.
//
// bench/first_sample.sh runs it with a private PulseAudio server and X server.

#include "announcecore.h"
#include "engineloader.h"
#include "mediaengineproxy.h"
#include "mpvoptions.h"
#include "qtclocktimer.h"
#include "qtdialogs.h"
#include "speechengineproxy.h"
#include "systemtimesource.h"
#include "tfrmmain.h"
#include "timetext.h"
#include "voicelistview.h"
#include "xdgdesktop.h"

#include "clicks.h"
#include "mediatones.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <csignal>
#include <ctime>
#include <unistd.h>

using namespace announcer;

namespace {

constexpr int RecordRate = 48000;
// ffmpeg's sine is at 1/8 of full scale. Clip A plays at a quarter of full scale, clip B near full
// scale: B's first sample is the first above LoudLevel, even while A still sounds.
constexpr double QuietAmplitude = 0.25;
constexpr double LoudAmplitude = 0.9;
constexpr double HeardLevel = 0.05;
constexpr double LoudLevel = 0.5;

qint64 NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Max(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

//! Records the default sink's monitor with parec and answers when the first
//! sample at or above a level came after a given moment.
class Recorder {
public:
    ~Recorder() { Stop(); }

    bool Start() {
        QProcess pactl;
        pactl.start(u"pactl"_qs, {u"get-default-sink"_qs});
        if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
            return false;
        const QByteArray monitor = pactl.readAllStandardOutput().trimmed() + ".monitor";
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            const QByteArray device = "--device=" + monitor;
            const QByteArray rate = "--rate=" + QByteArray::number(RecordRate);
            ::execlp("parec", "parec", device.constData(), "--raw", "--format=s16le",
                     rate.constData(), "--channels=1", "--latency-msec=2", nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        m_fd = fds[0];
        m_thread = std::thread([this] { Read(); });
        return m_pid > 0;
    }

    void Stop() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            m_pid = -1;
        }
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    //! The monotonic time of the first sample at or above level (a fraction of
    //! full scale) after `after`, waiting up to timeoutMs for it; -1 if none.
    qint64 FirstSample(double level, qint64 after, int timeoutMs) {
        const auto threshold = std::int16_t(level * 32767);
        std::unique_lock lock(m_mutex);
        const qint64 deadline = NowNs() + qint64(timeoutMs) * 1000000;
        size_t chunk = 0;
        for (;;) {
            for (; chunk < m_chunks.size(); ++chunk) {
                const Chunk& c = m_chunks[chunk];
                for (size_t i = 0; i < c.samples.size(); ++i) {
                    const qint64 at =
                        c.end - qint64(double(c.samples.size() - i) * 1e9 / RecordRate);
                    if (at >= after && std::abs(int(c.samples[i])) >= threshold)
                        return at;
                }
            }
            if (NowNs() > deadline || m_failed)
                return -1;
            m_arrived.wait_for(lock, std::chrono::milliseconds(20));
        }
    }

    //! The monotonic time of the last sample at or above level between `after`
    //! and `after` + spanMs (waiting until that much is recorded); `after`
    //! itself when there is none, -1 when the recording ended first.
    qint64 LastSample(double level, qint64 after, int spanMs) {
        const auto threshold = std::int16_t(level * 32767);
        const qint64 until = after + qint64(spanMs) * 1000000;
        std::unique_lock lock(m_mutex);
        if (!m_arrived.wait_for(
                lock, std::chrono::milliseconds(spanMs + 2000),
                [&] { return m_failed || (!m_chunks.empty() && m_chunks.back().end >= until); }) ||
            m_failed)
            return -1;
        qint64 last = after;
        for (const Chunk& c : m_chunks)
            for (size_t i = 0; i < c.samples.size(); ++i) {
                const qint64 at = c.end - qint64(double(c.samples.size() - i) * 1e9 / RecordRate);
                if (at >= after && at <= until && std::abs(int(c.samples[i])) >= threshold)
                    last = at;
            }
        return last;
    }

    //! True once the recorder receives sound (silence included) steadily. An
    //! idle null sink renders in blocks of two seconds until a recorder asks
    //! for less, so the first samples may take that long.
    bool Receiving(int timeoutMs) {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
            size_t samples = 0;
            for (const Chunk& c : m_chunks)
                samples += c.samples.size();
            return m_failed || samples >= RecordRate / 5;
        }) && !m_failed;
    }

    //! Forgets what was recorded so far.
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_chunks.clear();
    }

private:
    struct Chunk {
        qint64 end; //!< when the read returned
        std::vector<std::int16_t> samples;
    };

    void Read() {
        std::int16_t buffer[4096];
        size_t carry = 0; // an odd byte left from the last read
        for (;;) {
            const ssize_t got =
                ::read(m_fd, reinterpret_cast<char*>(buffer) + carry, sizeof buffer - carry);
            const qint64 end = NowNs();
            if (got <= 0)
                break;
            const size_t bytes = carry + size_t(got);
            const size_t count = bytes / 2;
            {
                std::lock_guard lock(m_mutex);
                m_chunks.push_back({end, std::vector<std::int16_t>(buffer, buffer + count)});
            }
            carry = bytes % 2;
            if (carry)
                std::memmove(buffer, reinterpret_cast<char*>(buffer) + bytes - 1, 1);
            m_arrived.notify_all();
        }
        std::lock_guard lock(m_mutex);
        m_failed = true;
        m_arrived.notify_all();
    }

    pid_t m_pid{-1};
    int m_fd{-1};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Chunk> m_chunks;
    bool m_failed{false};
};

//! A tone of the given amplitude in the bench's clip format.
bool MakeClip(const QString& path, int frequency, double amplitude, double seconds) {
    const bool mp3 = path.endsWith(u".mp3"_qs);
    return MediaTones::RunFfmpeg(
        {u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
         u"sine=frequency=%1:duration=%2:sample_rate=%3"_qs.arg(frequency).arg(seconds).arg(
             mp3 ? 44100 : 22050),
         u"-af"_qs, u"volume=%1"_qs.arg(amplitude * 8), u"-ac"_qs, mp3 ? u"2"_qs : u"1"_qs, path});
}

//! paplay of a file: its first sample at or above level, in ms after the start.
double Paplay(Recorder& recorder, const QString& file, double level) {
    QProcess paplay;
    const qint64 start = NowNs();
    paplay.start(u"paplay"_qs, {file});
    const qint64 heard = recorder.FirstSample(level, start, 5000);
    paplay.kill();
    paplay.waitForFinished();
    return heard < 0 ? -1 : double(heard - start) / 1e6;
}

//! paplay of a file ended by SIGTERM after ms: from the signal to its last
//! sample at or above level, in ms.
double PaplayStopped(Recorder& recorder, const QString& file, double level, int ms) {
    QProcess paplay;
    paplay.start(u"paplay"_qs, {file});
    if (recorder.FirstSample(level, NowNs(), 5000) < 0) {
        paplay.kill();
        paplay.waitForFinished();
        return -1;
    }
    QThread::msleep(ms);
    const qint64 stop = NowNs();
    paplay.terminate();
    const qint64 last = recorder.LastSample(level, stop, 300);
    paplay.waitForFinished();
    return last < 0 ? -1 : double(last - stop) / 1e6;
}

//! Runs this program as the window in mode; the request times it prints.
std::vector<qint64> RunWindow(const QString& self, const QString& folder, const QString& mode,
                              const QString& tryOptions) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {u"--window"_qs, folder, mode, tryOptions});
    std::vector<qint64> requests;
    if (!child.waitForFinished(150000))
        child.kill();
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("request "))
            requests.push_back(line.mid(8).toLongLong());
    return requests;
}

void PrintFigure(const char* name, const std::vector<double>& ours,
                 const std::vector<double>& paplay) {
    const double o = Median(ours);
    const double p = Median(paplay);
    std::printf("%-10s window %7.1f ms (max %6.1f)   paplay %7.1f ms (max %6.1f)   difference "
                "%+7.1f ms\n",
                name, o, Max(ours), p, Max(paplay), o - p);
}

// The window in a child process: the real parts, as the program builds them.
int WindowMain(QApplication& app, const QString& folder, const QString& mode,
               const QString& tryOptions) {
    const QString exePath = folder + u'/';
    // Scheduled: entries in the seconds from two seconds after the next
    // boundary on; their requests are the moments those seconds begin.
    std::vector<qint64> scheduled;
    if (mode.startsWith(u"scheduled"_qs)) {
        const int entries = std::max(1, mode.section(u' ', 1).toInt());
        timespec real{};
        clock_gettime(CLOCK_REALTIME, &real);
        const qint64 mono = NowNs();
        const qint64 realNs = qint64(real.tv_sec) * 1000000000 + real.tv_nsec;
        const qint64 boundary = (realNs / 1000000000 + 3) * 1000000000;
        QFile ini(exePath + u"timer.ini"_qs);
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        const QString clip =
            QFile::exists(exePath + u"s.wav"_qs) ? exePath + u"s.wav"_qs : exePath + u"s.mp3"_qs;
        for (int i = 0; i < entries; ++i) {
            const qint64 due = boundary + qint64(i) * 1000000000;
            scheduled.push_back(mono + (due - realNs));
            const QTime second = QDateTime::fromMSecsSinceEpoch(due / 1000000).time();
            ini.write(u"[%1]\r\nentry=%2\r\n"_qs
                          .arg(TimeText::formatTimeText(second, TimeText::timeSeparator()), clip)
                          .toUtf8());
        }
    }

    const auto desktop = std::make_shared<XdgDesktop>();
    const auto timeSource = std::make_shared<SystemTimeSource>();
    MpvOptions options;
    for (const QString& option : tryOptions.split(u',', Qt::SkipEmptyParts)) {
        if (option == u"warm-up=no"_qs)
            options.warmUp = false;
        else
            options.extra.append({option.section(u'=', 0, 0), option.section(u'=', 1)});
    }
    auto media = std::make_unique<MediaEngineProxy>();
    MediaEngineProxy& mediaProxy = *media;
    SpeechEngineProxy speech;
    AnnounceCoreParts coreParts;
    coreParts.exePath = exePath;
    coreParts.desktop = desktop;
    coreParts.mediaEngine = std::move(media);
    coreParts.speechEngine = [&speech]() -> ISpeechEngine& { return speech; };
    coreParts.timeSource = timeSource;
    MainWindowParts parts;
    parts.desktop = desktop;
    parts.dialogs = std::make_shared<QtDialogs>();
    parts.core = std::make_shared<AnnounceCore>(std::move(coreParts));
    parts.timeSource = timeSource;
    parts.clockTimer = std::make_unique<QtClockTimer>();
    parts.soundRecorders = [](QString& error) { return EngineLoader::makeSoundRecorder(error); };
    TFrmMain window{std::move(parts)};
    EngineOptions engineOptions;
    engineOptions.media = options.toMap();
    EngineLoader engines(mediaProxy, speech, engineOptions);
    engines.startAfterFirstPaint(&window, {QStringLiteral(PROGRAM_DIR)});
    window.show();
    // Esc is the window's shortcut: it reaches it while the window is active.
    window.activateWindow();

    const auto request = [](qint64 at) {
        std::printf("request %lld\n", static_cast<long long>(at));
        std::fflush(stdout);
    };
    const auto click = [&](qsizetype item) {
        VoiceListView* list = window.lv1;
        const QPoint at = list->visualRect(list->indexOfItem(item)).center();
        request(NowNs());
        DoubleClick(list->viewport(), at);
    };
    if (!scheduled.empty()) {
        for (const qint64 at : scheduled)
            request(at);
        QTimer::singleShot(int((scheduled.back() - NowNs()) / 1000000) + 1500, &app,
                           &QApplication::quit);
    } else {
        // "click:CUT:STOP": the staff double-click half a second after the
        // window shows, the second clip CUT ms into the first, and press Esc
        // STOP ms into the second.
        const int cutMs = mode.section(u':', 1, 1).toInt();
        const int stopMs = mode.section(u':', 2, 2).toInt();
        QTimer::singleShot(500, &window, [&] { click(0); });
        QTimer::singleShot(500 + cutMs, Qt::PreciseTimer, &window, [&] { click(1); });
        QTimer::singleShot(500 + cutMs + stopMs, Qt::PreciseTimer, &window, [&] {
            request(NowNs());
            QTest::keyClick(window.lv1, Qt::Key_Escape);
        });
        QTimer::singleShot(500 + cutMs + stopMs + 600, &app, &QApplication::quit);
    }
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == u"--window"_qs)
        return WindowMain(app, args[2], args[3], args[4]);

    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 7;
    const QString format = args.size() > 2 ? args[2] : u"wav"_qs;
    const QString tryOptions = args.size() > 3 ? args[3] : QString();
    const unsigned seed = args.size() > 4 ? args[4].toUInt() : std::random_device{}();
    std::mt19937 random(seed);
    // The cut comes anywhere from 0.6 to 1.6 s into the first clip (2 s long),
    // Esc anywhere from 0.2 to 0.7 s into the second (1 s long).
    std::uniform_int_distribution<int> cutAt(600, 1600);
    std::uniform_int_distribution<int> stopAt(200, 700);
    if (format != u"wav"_qs && format != u"mp3"_qs) {
        std::fprintf(stderr, "usage: first_sample [runs] [wav|mp3] [name=value,...] [seed]\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString a = dir.filePath(u"a."_qs + format);
    const QString b = dir.filePath(u"b."_qs + format);
    const QString shortClip = dir.filePath(u"s."_qs + format);
    if (!MakeClip(a, 440, QuietAmplitude, 2) || !MakeClip(b, 880, LoudAmplitude, 1) ||
        !MakeClip(shortClip, 440, QuietAmplitude, 0.3)) {
        std::fprintf(stderr, "ffmpeg could not make the clips\n");
        return 1;
    }
    QFile lumo(dir.filePath(u"lumo.ini"_qs));
    if (!lumo.open(QIODevice::WriteOnly))
        return 1;
    lumo.write(u"[clips]\r\nA=%1\r\nB=%2\r\n"_qs.arg(a, b).toUtf8());
    lumo.close();

    Recorder recorder;
    if (!recorder.Start() || !recorder.Receiving(6000)) {
        std::fprintf(stderr, "No sound server to record from (needs pactl and parec, and a "
                             "server whose default sink is a null sink): see first_sample.sh\n");
        return 1;
    }

    std::printf("%d runs, %s clips, seed %u; ms from the request to the first sample on the "
                "server (stop: to the last)\n",
                runs, qPrintable(format), seed);
    std::vector<double> first, cut, stop, scheduled, paplayA, paplayB, paplayStop;
    // Scheduled entries per run: at least 64 over all runs.
    const int entriesPerRun = (63 + runs) / runs;
    const auto ms = [](qint64 heard, qint64 request) {
        return heard < 0 ? -1.0 : double(heard - request) / 1e6;
    };
    for (int r = 0; r < runs; ++r) {
        recorder.Clear();
        const double pa = Paplay(recorder, a, HeardLevel);
        QThread::msleep(300);
        const double pb = Paplay(recorder, b, LoudLevel);
        QThread::msleep(300);
        const double ps = PaplayStopped(recorder, b, HeardLevel, stopAt(random));
        QThread::msleep(300);

        const QString mode = u"click:%1:%2"_qs.arg(cutAt(random)).arg(stopAt(random));
        const std::vector<qint64> clicks = RunWindow(args[0], dir.path(), mode, tryOptions);
        double f = -1, c = -1, e = -1;
        if (clicks.size() == 3) {
            f = ms(recorder.FirstSample(HeardLevel, clicks[0], 2000), clicks[0]);
            c = ms(recorder.FirstSample(LoudLevel, clicks[1], 2000), clicks[1]);
            e = ms(recorder.LastSample(HeardLevel, clicks[2], 300), clicks[2]);
        }
        QThread::msleep(300);
        const std::vector<qint64> due =
            RunWindow(args[0], dir.path(), u"scheduled %1"_qs.arg(entriesPerRun), tryOptions);
        std::vector<double> entries;
        for (const qint64 at : due)
            entries.push_back(ms(recorder.FirstSample(HeardLevel, at, 900), at));
        const bool allHeard =
            int(due.size()) == entriesPerRun &&
            std::none_of(entries.begin(), entries.end(), [](double e) { return e < 0; });
        const double s = allHeard ? Median(entries) : -1;
        std::printf("run %d (%s): first %6.1f  cut %6.1f  stop %6.1f  scheduled %6.1f  |  paplay A "
                    "%6.1f  B %6.1f  stop %6.1f\n",
                    r + 1, qPrintable(mode), f, c, e, s, pa, pb, ps);
        std::fflush(stdout);
        if (f < 0 || c < 0 || e < 0 || s < 0 || pa < 0 || pb < 0 || ps < 0) {
            std::fprintf(stderr, "run %d: a sound was not heard\n", r + 1);
            continue;
        }
        first.push_back(f);
        cut.push_back(c);
        stop.push_back(e);
        paplayStop.push_back(ps);
        scheduled.insert(scheduled.end(), entries.begin(), entries.end());
        paplayA.push_back(pa);
        paplayB.push_back(pb);
        QThread::msleep(300);
    }
    std::printf("medians (and maxima) of %zu runs:\n", first.size());
    PrintFigure("first", first, paplayA);
    PrintFigure("cut", cut, paplayB);
    PrintFigure("stop", stop, paplayStop);
    PrintFigure("scheduled", scheduled, paplayA);
    std::sort(scheduled.begin(), scheduled.end());
    if (!scheduled.empty())
        std::printf("scheduled: %zu entries, median %.1f ms, p95 %.1f ms, max %.1f ms after "
                    "their second\n",
                    scheduled.size(), Median(scheduled),
                    scheduled[std::min(scheduled.size() - 1, scheduled.size() * 95 / 100)],
                    scheduled.back());
    return first.empty() ? 1 : 0;
}
