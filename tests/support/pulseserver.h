// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace announcer {

//! A private PulseAudio server for one test process, with two null sinks:
//! "test" (the default) and "other". Its clients find it through
//! PULSE_SERVER (see UseForClients); it goes with the process, even one that
//! aborts. Record() captures what a sink played from its monitor.
class PulseServer {
public:
    //! extraConfig: more lines of the server's configuration script.
    explicit PulseServer(const QByteArray& extraConfig = {}) {
        if (!m_dir.isValid())
            return;
        const QString home = m_dir.filePath(u"home"_qs);
        QDir().mkpath(home);
        QFile config(m_dir.filePath(u"server.pa"_qs));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write("load-module module-native-protocol-unix auth-anonymous=1\n"
                     "load-module module-null-sink sink_name=test norewinds=1\n"
                     "load-module module-null-sink sink_name=other norewinds=1\n"
                     "set-default-sink test\n");
        config.write(extraConfig);
        config.close();
        const QByteArray runtime = QFile::encodeName(m_dir.path());
        const QByteArray homeDir = QFile::encodeName(home);
        const QByteArray file = QFile::encodeName(config.fileName());
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive the test, even an aborted one
            setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
            setenv("HOME", homeDir.constData(), 1);
            unsetenv("PULSE_SERVER");
            execlp("pulseaudio", "pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "-F",
                   file.constData(), "--log-target=stderr", "--log-level=error",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        m_server = "unix:" + runtime + "/pulse/native";
        // Up once pactl gets an answer; pulseaudio takes well under a second.
        for (int i = 0; i < 100 && m_pid > 0; ++i) {
            if (Pactl({u"info"_qs})) {
                m_up = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ~PulseServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGCONT); // one that was made to hang
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    [[nodiscard]] bool IsUp() const { return m_up; }
    //! Points the sound clients this process makes from now on at the server.
    void UseForClients() const { qputenv("PULSE_SERVER", m_server); }
    //! Stops the server as if it hung (SIGSTOP), and lets it go on.
    void Hang() const { kill(m_pid, SIGSTOP); }
    void Resume() const { kill(m_pid, SIGCONT); }

    //! Loads a module of the server ("module-role-ducking", its arguments).
    bool LoadModule(const QString& name, const QStringList& arguments = {}) const {
        return Pactl(QStringList{u"load-module"_qs, name} + arguments);
    }

    //! Unloads every module of that name ("module-tunnel-sink").
    bool UnloadModule(const QString& name) const { return Pactl({u"unload-module"_qs, name}); }

    //! Makes the named source the server's default (the microphone its
    //! clients record from).
    bool SetDefaultSource(const QString& source) const {
        return Pactl({u"set-default-source"_qs, source});
    }

    //! A stream playing on the server.
    struct SinkInput {
        qint64 pid{-1}; //!< of the program that plays it
        bool corked{false};
        QString name; //!< media.name
        QString role; //!< media.role
    };
    //! The streams playing on the server now.
    [[nodiscard]] QList<SinkInput> SinkInputs() const {
        QList<SinkInput> inputs;
        const QByteArray listing = PactlOutput({u"list"_qs, u"sink-inputs"_qs});
        const auto value = [](const QByteArray& line) {
            const qsizetype from = line.indexOf('"');
            return QString::fromUtf8(line.mid(from + 1, line.lastIndexOf('"') - from - 1));
        };
        for (const QByteArray& raw : listing.split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line.startsWith("Sink Input #"))
                inputs.append(SinkInput{});
            else if (inputs.isEmpty())
                continue;
            else if (line.startsWith("Corked:"))
                inputs.last().corked = line.endsWith("yes");
            else if (line.startsWith("application.process.id = "))
                inputs.last().pid = value(line).toLongLong();
            else if (line.startsWith("media.name = "))
                inputs.last().name = value(line);
            else if (line.startsWith("media.role = "))
                inputs.last().role = value(line);
        }
        return inputs;
    }
    //! The streams of this process that play (not corked).
    [[nodiscard]] int RunningStreamsOfThisProcess() const {
        int running = 0;
        for (const SinkInput& input : SinkInputs())
            running += input.pid == qint64(getpid()) && !input.corked;
        return running;
    }
    //! A TCP port on the loopback address that nothing listens on now.
    [[nodiscard]] static int FreeLoopbackPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = -1;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        if (fd >= 0)
            ::close(fd);
        return port;
    }

    //! The server's own address, for the clients of other processes.
    [[nodiscard]] QByteArray Address() const { return m_server; }

    //! Records a sink's monitor, 16-bit mono at `rate`, from its start to Stop.
    class Recording {
    public:
        Recording(const QByteArray& server, const QString& sink, int rate) {
            if (!m_file.open())
                return;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(u"PULSE_SERVER"_qs, QString::fromLocal8Bit(server));
            m_parec.setProcessEnvironment(env);
            m_parec.setStandardOutputFile(m_file.fileName());
            m_parec.start(u"parec"_qs,
                          {u"--raw"_qs, u"--format=s16le"_qs, u"--channels=1"_qs,
                           u"--rate="_qs + QString::number(rate), u"--latency-msec=10"_qs,
                           u"--device="_qs + sink + u".monitor"_qs});
        }
        ~Recording() { Stop(); }
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

        //! True once samples flow, which they do only after the sink's
        //! current block of rendering (up to 2 s); waits up to 5 s.
        bool WaitReceiving() {
            for (int i = 0; i < 100 && m_parec.state() != QProcess::NotRunning; ++i) {
                if (QFileInfo(m_file.fileName()).size() > 0)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return false;
        }
        //! What was recorded so far; the recording goes on.
        [[nodiscard]] std::vector<std::int16_t> SoFar() const {
            QFile file(m_file.fileName());
            return file.open(QIODevice::ReadOnly) ? Samples(file.readAll())
                                                  : std::vector<std::int16_t>{};
        }
        //! Everything recorded; the recording ends here.
        std::vector<std::int16_t> Stop() {
            if (m_parec.state() != QProcess::NotRunning) {
                m_parec.terminate();
                m_parec.waitForFinished(5000);
            }
            return SoFar();
        }

    private:
        static std::vector<std::int16_t> Samples(const QByteArray& data) {
            std::vector<std::int16_t> samples(std::size_t(data.size()) / 2);
            std::memcpy(samples.data(), data.constData(), samples.size() * 2);
            return samples;
        }

        QTemporaryFile m_file;
        QProcess m_parec;
    };

    //! A recording of sink ("test" or "other"); WaitReceiving before playing.
    [[nodiscard]] std::unique_ptr<Recording> Record(const QString& sink, int rate) const {
        return std::make_unique<Recording>(m_server, sink, rate);
    }

private:
    bool Pactl(const QStringList& args) const {
        QProcess pactl;
        return RunPactl(pactl, args);
    }
    QByteArray PactlOutput(const QStringList& args) const {
        QProcess pactl;
        return RunPactl(pactl, args) ? pactl.readAllStandardOutput() : QByteArray();
    }
    bool RunPactl(QProcess& pactl, const QStringList& args) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PULSE_SERVER"_qs, QString::fromLocal8Bit(m_server));
        env.insert(u"LC_ALL"_qs, u"C"_qs);
        pactl.setProcessEnvironment(env);
        pactl.start(u"pactl"_qs, args);
        return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit &&
               pactl.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    pid_t m_pid{-1};
    QByteArray m_server;
    bool m_up{false};
};

} // namespace announcer
