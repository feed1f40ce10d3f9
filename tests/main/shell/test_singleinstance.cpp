// SPDX-License-Identifier: GPL-3.0-or-later
#include "localrequestserver.h"
#include "singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace announcer;

using Outcome = SingleInstance::Outcome;
using namespace std::chrono_literals;

namespace {

//! Runs a later start on a thread of its own, as a second process would,
//! while this thread's event loop lets the running copy answer.
Outcome StartElsewhere(const QString& folder, const QString& runtime,
                       std::chrono::milliseconds timeout = 5s) {
    Outcome outcome{};
    std::unique_ptr<QThread> thread(QThread::create([&] {
        SingleInstance later(folder, runtime);
        outcome = later.start(timeout);
    }));
    thread->start();
    while (!thread->wait(QDeadlineTimer(10)))
        QCoreApplication::processEvents();
    return outcome;
}

//! What Send() from another thread got.
SingleInstance::Sent SendElsewhere(const QString& folder, const QString& runtime,
                                   const QByteArray& request,
                                   std::chrono::milliseconds timeout = 5s) {
    SingleInstance::Sent sent;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        SingleInstance later(folder, runtime);
        sent = later.send(request, timeout);
    }));
    thread->start();
    while (!thread->wait(QDeadlineTimer(10)))
        QCoreApplication::processEvents();
    return sent;
}

//! A PID that no process has: a child that has ended and been reaped.
pid_t DeadPid() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

//! Leaves a socket file behind as a copy that died leaves it: bound, never
//! removed, with nobody listening.
bool LeaveStaleSocket(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

//! The address of the socket file path.
sockaddr_un AddressOf(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::copy(name.begin(), name.begin() + std::min<qsizetype>(name.size(), 100), address.sun_path);
    return address;
}

//! How many descriptors this process has open.
int OpenDescriptors() {
    return int(QDir(u"/proc/self/fd"_qs)
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

//! A process of the same user that opens connections to the socket at path,
//! up to count, sends nothing and holds them all until it is ended; it may
//! have more descriptors than the program. The pipe tells how many it made.
class ConnectionHolder {
public:
    ConnectionHolder(const QString& path, int count) {
        int made[2];
        if (::pipe2(made, O_CLOEXEC) != 0)
            return;
        const sockaddr_un address = AddressOf(path);
        m_pid = fork();
        if (m_pid == 0) {
            ::close(made[0]);
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, rlim_t(count) + 64);
            ::setrlimit(RLIMIT_NOFILE, &limit);
            int connected = 0;
            for (; connected < count; ++connected) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (fd < 0 ||
                    ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                    break;
            }
            (void)!::write(made[1], &connected, sizeof connected);
            ::pause();
            _exit(0);
        }
        ::close(made[1]);
        m_made = made[0];
    }
    ~ConnectionHolder() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_made >= 0)
            ::close(m_made);
    }
    ConnectionHolder(const ConnectionHolder&) = delete;
    ConnectionHolder& operator=(const ConnectionHolder&) = delete;

    //! How many connections it made; -1 while it is still making them.
    int Made() {
        if (m_made < 0)
            return m_count;
        pollfd p{m_made, POLLIN, 0};
        if (::poll(&p, 1, 0) != 1)
            return -1;
        int connected = -1;
        if (::read(m_made, &connected, sizeof connected) == ssize_t(sizeof connected))
            m_count = connected;
        ::close(m_made);
        m_made = -1;
        return m_count;
    }

private:
    pid_t m_pid{-1};
    int m_made{-1};
    int m_count{-1};
};

} // namespace

// The single-copy guard within one process: later starts run on threads of
// their own; the real program in two processes is tried end to end.
class TestSingleInstance : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;
    QString m_runtime;
    QString m_folder;
    QString m_other;

private Q_SLOTS:
    void init() {
        m_runtime = m_root.filePath(u"run"_qs);
        m_folder = m_root.filePath(u"程序"_qs) + u'/';
        m_other = m_root.filePath(u"其他"_qs) + u'/';
        QVERIFY(QDir().mkpath(m_runtime));
        QVERIFY(QFile::setPermissions(m_runtime,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(QDir().mkpath(m_other));
    }
    void cleanup() { QDir(m_runtime).removeRecursively(); }

    void keyIsTheCanonicalFolder() {
        QVERIFY(QFile::link(m_folder, m_root.filePath(u"link"_qs)));
        const QString key = SingleInstance::keyFor(m_folder);
        QCOMPARE(SingleInstance::keyFor(m_root.filePath(u"link/"_qs)), key);
        QCOMPARE(SingleInstance::keyFor(m_folder + u"./"_qs), key);
        QCOMPARE(SingleInstance::keyFor(m_other + u"../程序"_qs), key);
        QVERIFY(SingleInstance::keyFor(m_other) != key);
        QVERIFY(SingleInstance::keyFor(m_folder.toUpper()) != key); // the folder's name as it is
    }

    void laterStartBringsTheRunningCopyForward() {
        SingleInstance running(m_folder, m_runtime);
        QSignalSpy activated(&running, &SingleInstance::activateRequested);
        QCOMPARE(running.start(), Outcome::Running);
        QVERIFY(QFile::exists(running.lockFileName()));
        QVERIFY(QFile::exists(running.serverName()));
        // Other users cannot reach the socket, whatever the folder allows.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(running.serverName()).permissions() & others, QFile::Permissions());

        QCOMPARE(StartElsewhere(m_folder, m_runtime), Outcome::Activated);
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(StartElsewhere(m_folder, m_runtime), Outcome::Activated);
        QTRY_COMPARE(activated.size(), 2);

        // Another folder has a running copy of its own.
        SingleInstance other(m_other, m_runtime);
        QCOMPARE(other.start(), Outcome::Running);
        QCOMPARE(activated.size(), 2);
    }

    void endedCopyLeavesTheFolderFree() {
        {
            SingleInstance running(m_folder, m_runtime);
            QCOMPARE(running.start(), Outcome::Running);
        }
        QCOMPARE(QDir(m_runtime).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        SingleInstance next(m_folder, m_runtime);
        QCOMPARE(next.start(), Outcome::Running);
    }

    // What a copy killed outright leaves: its lock file naming a process that
    // is gone, and its socket file. Neither keeps the next start out.
    void deadCopyIsReplaced() {
        SingleInstance running(m_folder, m_runtime);
        QFile lock(running.lockFileName());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(DeadPid()) + "\nannouncer\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        QVERIFY(LeaveStaleSocket(running.serverName()));

        QSignalSpy activated(&running, &SingleInstance::activateRequested);
        QCOMPARE(running.start(1s), Outcome::Running);
        QCOMPARE(StartElsewhere(m_folder, m_runtime), Outcome::Activated);
        QTRY_COMPARE(activated.size(), 1);
    }

    // A copy that holds the lock but never answers (hung): the later start
    // gives up after its time and does not run as a second copy.
    void silentCopyIsNoAnswer() {
        SingleInstance running(m_folder, m_runtime);
        QCOMPARE(running.start(), Outcome::Running);
        // The event loop of this thread does not run while the later start waits.
        SingleInstance later(m_folder, m_runtime);
        QCOMPARE(later.start(300ms), Outcome::NoAnswer);
    }

    void anythingButTheRequestIsIgnored_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("other line") << QByteArray("quit\n");
        QTest::newRow("no line end") << QByteArray("activate");
        QTest::newRow("long line") << QByteArray(4096, 'a');
        QTest::newRow("line over the limit")
            << QByteArray(LocalRequestServer::MaxLine + 1, 'a').append('\n');
    }
    void anythingButTheRequestIsIgnored() {
        QFETCH(QByteArray, sent);
        SingleInstance running(m_folder, m_runtime);
        QSignalSpy activated(&running, &SingleInstance::activateRequested);
        QCOMPARE(running.start(), Outcome::Running);
        QLocalSocket socket;
        socket.connectToServer(running.serverName());
        QVERIFY(socket.waitForConnected(1000));
        socket.write(sent);
        QVERIFY(socket.waitForBytesWritten(1000));
        QTest::qWait(100);
        QCOMPARE(activated.size(), 0);
        QCOMPARE(socket.readAll(), QByteArray());
    }

    // A command goes to the running copy's request handler and its answer
    // comes back; with no copy running none is started, and the folder stays
    // free for the next start.
    void commandsGoToTheRunningCopy() {
        using Status = SingleInstance::Sent::Status;
        QCOMPARE(SendElsewhere(m_folder, m_runtime, "play\n", 300ms).status, Status::NotRunning);
        SingleInstance running(m_folder, m_runtime);
        QSignalSpy activated(&running, &SingleInstance::activateRequested);
        QList<QByteArray> lines;
        running.setRequestHandler([&lines](const QByteArray& line) {
            lines.append(line);
            return line == "silent" ? QByteArray() : "got " + line + '\n';
        });
        QCOMPARE(running.start(), Outcome::Running);

        const QByteArray big(LocalRequestServer::MaxLine, 'x');
        const SingleInstance::Sent sent = SendElsewhere(m_folder, m_runtime, big + '\n');
        QCOMPARE(sent.status, Status::Answered);
        QCOMPARE(sent.reply, "got " + big + '\n');
        QCOMPARE(SendElsewhere(m_folder, m_runtime, "silent\n", 300ms).status, Status::NoAnswer);
        // A later start is still the guard's own.
        QCOMPARE(StartElsewhere(m_folder, m_runtime), Outcome::Activated);
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(lines.first(), big);
        QCOMPARE(lines.count("silent"), lines.size() - 1);
    }

    // A runtime folder that takes no file: the lock and the socket go to
    // the program folder, a later start there is answered (whether its own
    // runtime folder takes files again or not), and nothing is left there
    // once the copy ends.
    void runtimeFolderTakingNoFileFallsBackToTheFolder_data() {
        QTest::addColumn<QString>("runtime");
        QTest::newRow("a file in its place") << u"file"_qs;
        QTest::newRow("missing") << u"missing/run"_qs;
    }
    void runtimeFolderTakingNoFileFallsBackToTheFolder() {
        QFETCH(QString, runtime);
        QFile(m_root.filePath(u"file"_qs)).open(QIODevice::WriteOnly);
        const QString broken = m_root.filePath(runtime);
        {
            SingleInstance running(m_folder, broken);
            QSignalSpy activated(&running, &SingleInstance::activateRequested);
            QCOMPARE(running.start(), Outcome::Running);
            QVERIFY(QFile::exists(running.folderLockFileName()));
            QVERIFY(QFileInfo(running.folderServerName()).exists());
            QCOMPARE(StartElsewhere(m_folder, broken), Outcome::Activated);
            QTRY_COMPARE(activated.size(), 1);
            QCOMPARE(StartElsewhere(m_folder, m_runtime), Outcome::Activated);
            QTRY_COMPARE(activated.size(), 2);
            QCOMPARE(
                QDir(m_runtime).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                QStringList());
        }
        QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                          QDir::NoDotAndDotDot),
                 QStringList());
        SingleInstance next(m_folder, m_runtime);
        QCOMPARE(next.start(), Outcome::Running);
    }

    // A copy killed while it ran on the program folder's lock leaves its
    // lock file there: no later start is kept out by it, and the file goes.
    void deadFallbackCopyIsReplaced() {
        SingleInstance dead(m_folder, m_runtime);
        QFile(dead.folderLockFileName()).open(QIODevice::WriteOnly);
        QVERIFY(LeaveStaleSocket(dead.folderServerName()));
        SingleInstance running(m_folder, m_runtime);
        QCOMPARE(running.start(1s), Outcome::Running);
        QVERIFY(!QFile::exists(running.folderLockFileName()));
    }

    // Only where neither folder takes a file does a copy run unguarded.
    void noFolderTakingTheLockRunsUnguarded() {
        const QString file = m_root.filePath(u"file"_qs);
        QFile(file).open(QIODevice::WriteOnly);
        SingleInstance running(m_root.filePath(u"missing/"_qs), file);
        QCOMPARE(running.start(), Outcome::Unguarded);
    }

    // Another process of the user opens 2,000 connections and holds them.
    // The running copy holds only a few of them at a time, so with the
    // common limit of 1,024 descriptors it can still open its files, and a
    // later start is still answered.
    void heldConnectionsCostNoDescriptors() {
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
        rlimit limit = saved;
        limit.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 1024);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &limit) == 0);
        const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &saved); });

        SingleInstance running(m_folder, m_runtime);
        QSignalSpy activated(&running, &SingleInstance::activateRequested);
        QCOMPARE(running.start(), Outcome::Running);
        const int before = OpenDescriptors();
        ConnectionHolder holder(running.serverName(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(holder.Made() >= 0, 30000);
        QCOMPARE(holder.Made(), 2000);
        QVERIFY2(
            OpenDescriptors() <= before + LocalRequestServer::MaxConnections,
            qPrintable(
                QStringLiteral("%1 descriptors, %2 before").arg(OpenDescriptors()).arg(before)));
        QFile file(m_folder + u"timer.ini"_qs);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        file.close();
        QCOMPARE(StartElsewhere(m_folder, m_runtime), Outcome::Activated);
        QTRY_COMPARE(activated.size(), 1);
    }

    // A connection that sends nothing is closed after its time.
    void idleConnectionIsClosed() {
        SingleInstance running(m_folder, m_runtime);
        QCOMPARE(running.start(), Outcome::Running);
        const int before = OpenDescriptors();
        QLocalSocket socket;
        socket.connectToServer(running.serverName());
        QVERIFY(socket.waitForConnected(1000));
        QTRY_COMPARE(OpenDescriptors(), before + 2); // ours, and the copy's end
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState,
                                  int(LocalRequestServer::ConnectionTimeout.count()) + 2000);
        QCOMPARE(OpenDescriptors(), before);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
