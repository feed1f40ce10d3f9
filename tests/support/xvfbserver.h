// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QTest>
#include <QtGlobal>

#include <functional>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace announcer {

//! A private X server (Xvfb, with its software OpenGL) for one test process;
//! it goes with the process, even one that aborts. It never resets when its
//! last client leaves (the probe below is such a client), so the test's own
//! connection never meets a server in the middle of a reset. Display() is ":N", or
//! empty when Xvfb could not be started.
class XvfbServer {
public:
    XvfbServer() {
        // Another server may take the number Xvfb picked; try a few times.
        for (int attempt = 0; attempt < 3 && m_display.isEmpty(); ++attempt) {
            Start();
            if (!m_display.isEmpty() && !Accepts()) {
                Stop();
                m_display.clear();
            }
        }
    }
    ~XvfbServer() { Stop(); }
    [[nodiscard]] const QByteArray& Display() const { return m_display; }
    //! Points the Qt application still to be made at this server (the xcb
    //! platform on its display); false, changing nothing, when there is none.
    bool UseForQt() const {
        if (m_display.isEmpty())
            return false;
        qputenv("DISPLAY", m_display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }

private:
    void Start() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive the test, even an aborted one
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            dup2(null, STDOUT_FILENO);
            const QByteArray fd = QByteArray::number(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes the number and then a newline; the pipe stays open
        // until both are in, or Xvfb dies of the broken pipe.
        QByteArray number;
        pollfd wait{fds[0], POLLIN, 0};
        while (m_pid > 0 && !number.contains('\n') && poll(&wait, 1, 15000) == 1) {
            char buffer[32];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            number.append(buffer, got);
        }
        ::close(fds[0]);
        if (number.contains('\n'))
            m_display = ":" + number.trimmed();
    }
    // True when the server's local socket takes a connection.
    bool Accepts() const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = "/tmp/.X11-unix/X" + m_display.mid(1);
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    }
    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

    pid_t m_pid{-1};
    QByteArray m_display;
};

//! The main() of a test class that runs on a private X server: the server,
//! the Qt application on it and the class's tests. haveDisplay says whether
//! the server came up (without one the class skips what needs it);
//! beforeApp, when given, sets up the environment once the server is there.
template <class TestClass>
int RunOnXvfb(int argc, char** argv, bool& haveDisplay,
              const std::function<void()>& beforeApp = {}) {
    XvfbServer server;
    haveDisplay = server.UseForQt();
    if (haveDisplay && beforeApp)
        beforeApp();
    QApplication app(argc, argv);
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace announcer
