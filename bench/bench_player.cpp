// SPDX-License-Identifier: GPL-3.0-or-later
// The media player: how long PlayFile takes to get a file playing (the engine
// reports playback started), with a player that is already up (warm) and one
// made for the call (cold), side by side with the mpv command-line player
// starting the same file with the same audio output: a new process per file
// (cold) and an idle process told over its IPC socket (warm). Also the
// resident memory an idle player adds to the process, beside an idle mpv.
#include "mediatones.h"
#include "mpvengine.h"
#include "playfile.h"
#include "qtbenchmain.h"
#include "twindowsmediaplayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace announcer;

namespace {

QTemporaryDir& Dir() {
    static QTemporaryDir dir;
    return dir;
}

//! The two test files: a wave file and an mp3, both 5 s of 440 Hz.
QString Media(int which) {
    static const QStringList files = [] {
        const QStringList names{Dir().filePath(u"tone.wav"_qs), Dir().filePath(u"tone.mp3"_qs)};
        for (const QString& name : names)
            if (!MediaTones::MakeTone(name, 440, 5))
                std::abort();
        return names;
    }();
    return files.at(which);
}

//! The player control over its engine, which outlives it.
struct Player {
    explicit Player(const MpvOptions& options)
        : mpv{options}
        , control{mpv} {}
    IMediaEngine& engine() { return mpv; }
    void show() { control.show(); }
    void close() { control.close(); }

    MpvEngine mpv;
    TWindowsMediaPlayer control;
};

//! The program's engine set-up, with the sound going nowhere in real time
//! (this machine has no sound card); the same audio output as the mpv runs.
std::unique_ptr<Player> NewPlayer() {
    MpvOptions options;
    options.audioOutput = u"null"_qs;
    return std::make_unique<Player>(options);
}

//! Runs the event loop until the engine reports Playing; false on time-out.
bool WaitPlaying(IMediaEngine& engine) {
    if (engine.playState() == IMediaEngine::State::Playing)
        return true;
    QEventLoop loop;
    QObject::connect(&engine, &IMediaEngine::stateChanged, &loop, [&](IMediaEngine::State s) {
        if (s == IMediaEngine::State::Playing)
            loop.quit();
    });
    QTimer::singleShot(10000, &loop, [&] { loop.exit(1); });
    return loop.exec() == 0;
}

//! A figure of /proc/<pid>/status in KiB ("VmRSS"), -1 when unknown.
long StatusKiB(const QString& pid, const QByteArray& field) {
    QFile status(u"/proc/"_qs + pid + u"/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLong();
    return -1;
}

const QStringList MpvCli{u"--no-config"_qs, u"--ao=null"_qs, u"--vo=null"_qs,
                         u"--msg-level=all=no,cplayer=v"_qs};

bool HaveMpvCli(benchmark::State& state) {
    if (QStandardPaths::findExecutable(u"mpv"_qs).isEmpty()) {
        state.SkipWithError("the mpv command-line player is not installed");
        return false;
    }
    return true;
}

void BM_PlayFileWarm(benchmark::State& state) {
    auto player = NewPlayer();
    PlayFile(player->engine(), Media(int(state.range(0)))); // libraries and caches warm
    WaitPlaying(player->engine());
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        PlayFile(player->engine(), Media(int(state.range(0))));
        if (!WaitPlaying(player->engine())) {
            state.SkipWithError("playback did not start");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

void BM_PlayFileCold(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto player = NewPlayer();
        PlayFile(player->engine(), Media(int(state.range(0))));
        if (!WaitPlaying(player->engine())) {
            state.SkipWithError("playback did not start");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

//! A new mpv process per file, until it logs that playback has started.
void BM_MpvCliCold(benchmark::State& state) {
    if (!HaveMpvCli(state))
        return;
    for (auto _ : state) {
        QProcess mpv;
        QElapsedTimer clock;
        clock.start();
        mpv.start(u"mpv"_qs, MpvCli + QStringList{Media(int(state.range(0)))});
        QByteArray out;
        while (!out.contains("playback restart complete") && mpv.waitForReadyRead(10000))
            out += mpv.readAllStandardOutput();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        mpv.kill();
        mpv.waitForFinished();
        if (!out.contains("playback restart complete")) {
            state.SkipWithError("mpv did not start playing");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

//! An idle mpv process told to load the file over its JSON IPC socket, until
//! it reports the playback-restart event.
void BM_MpvCliWarm(benchmark::State& state) {
    if (!HaveMpvCli(state))
        return;
    const QString socketPath = Dir().filePath(u"mpv%1.sock"_qs.arg(state.range(0)));
    QProcess mpv;
    mpv.setStandardOutputFile(QProcess::nullDevice()); // its log must never fill a pipe
    mpv.start(u"mpv"_qs,
              MpvCli + QStringList{u"--idle=yes"_qs, u"--input-ipc-server="_qs + socketPath});
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
                 sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    bool connected = false;
    for (int i = 0; i < 100 && !connected; ++i) {
        QThread::msleep(50);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    if (!connected) {
        ::close(fd);
        mpv.kill();
        mpv.waitForFinished();
        state.SkipWithError("no IPC connection to mpv");
        return;
    }
    const QByteArray load = R"({"command":["loadfile",")" + Media(int(state.range(0))).toUtf8() +
                            R"(","replace"]})" + "\n";
    const auto play = [&] {
        if (::write(fd, load.constData(), size_t(load.size())) != load.size())
            return false;
        QByteArray events;
        pollfd wait{fd, POLLIN, 0};
        while (!events.contains(R"("event":"playback-restart")") && ::poll(&wait, 1, 10000) == 1) {
            char buffer[4096];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            events.append(buffer, got);
        }
        return events.contains(R"("event":"playback-restart")");
    };
    play(); // warm
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!play()) {
            state.SkipWithError("mpv did not start playing");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    ::close(fd);
    mpv.kill();
    mpv.waitForFinished();
}

//! Resident memory that an idle player (engine up, nothing open) adds to the
//! process, and after one file has played and been closed; run it first
//! (--benchmark_filter=IdleMemory) for a clean figure.
void BM_IdleMemory(benchmark::State& state) {
    const QString self = u"self"_qs;
    for (auto _ : state) {
        const long before = StatusKiB(self, "VmRSS");
        auto player = NewPlayer();
        player->show();
        QApplication::processEvents();
        QThread::msleep(300);
        const long idle = StatusKiB(self, "VmRSS");
        PlayFile(player->engine(), Media(1));
        WaitPlaying(player->engine());
        player->close();
        QThread::msleep(300);
        const long afterUse = StatusKiB(self, "VmRSS");
        state.counters["process_before_MiB"] = double(before) / 1024;
        state.counters["idle_player_MiB"] = double(idle - before) / 1024;
        state.counters["after_one_file_MiB"] = double(afterUse - before) / 1024;
        state.counters["process_idle_MiB"] = double(idle) / 1024;
    }
}

//! The resident memory of an idle mpv command-line process.
void BM_MpvCliIdleMemory(benchmark::State& state) {
    if (!HaveMpvCli(state))
        return;
    for (auto _ : state) {
        QProcess mpv;
        mpv.setStandardOutputFile(QProcess::nullDevice());
        mpv.start(u"mpv"_qs, MpvCli + QStringList{u"--idle=yes"_qs});
        mpv.waitForStarted();
        QThread::msleep(1000);
        state.counters["mpv_idle_MiB"] =
            double(StatusKiB(QString::number(mpv.processId()), "VmRSS")) / 1024;
        mpv.kill();
        mpv.waitForFinished();
    }
}

} // namespace

BENCHMARK(BM_IdleMemory)->Iterations(1);
BENCHMARK(BM_MpvCliIdleMemory)->Iterations(1);
BENCHMARK(BM_PlayFileWarm)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MpvCliWarm)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFileCold)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MpvCliCold)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
