// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace announcer;

class TestFileLock : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    // A lock file is made for the lock and removed with it; a folder is
    // locked in place and stays. While one object holds either, another
    // finds it held, or waits for it; what cannot be opened fails, saying
    // which file.
    void lockFilesAndFolders() {
        const QByteArray file = QFile::encodeName(m_dir.filePath(u"copy.lock"_qs));
        const QByteArray folder = QFile::encodeName(m_dir.filePath(u"数据"_qs));
        QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
        for (const auto& [path, target] : {std::pair{file, FileLock::Target::LockFile},
                                           std::pair{folder, FileLock::Target::Folder}}) {
            FileLock first(path, target);
            QCOMPARE(first.tryLock(), FileLock::Result::Locked);
            QVERIFY(first.isLocked() && first.fd() >= 0);
            QCOMPARE(first.tryLock(), FileLock::Result::Locked);
            QVERIFY(QFile::exists(QFile::decodeName(path)));
            FileLock second(path, target);
            QCOMPARE(second.tryLock(), FileLock::Result::Held);
            QVERIFY(!second.isLocked());
            FileLock::Result waited = FileLock::Result::Failed;
            std::thread waiter([&] { waited = second.lock(); });
            first.unlock();
            waiter.join();
            QCOMPARE(waited, FileLock::Result::Locked);
            QVERIFY(!first.isLocked());
            second.unlock();
            QCOMPARE(QFile::exists(QFile::decodeName(path)), target == FileLock::Target::Folder);
        }
        QVERIFY(!FileLock::heldElsewhere(QFile::decodeName(file)));

        FileLock missing(QFile::encodeName(m_dir.filePath(u"无/x.lock"_qs)),
                         FileLock::Target::LockFile);
        QCOMPARE(missing.tryLock(), FileLock::Result::Failed);
        QVERIFY2(missing.error().contains(u"无/x.lock"_qs), qPrintable(missing.error()));
        FileLock noFolder(QFile::encodeName(m_dir.filePath(u"无"_qs)), FileLock::Target::Folder);
        QCOMPARE(noFolder.lock(), FileLock::Result::Failed);
    }

    // The lock belongs to the copy's own process image: a program the copy
    // starts does not inherit it, so it goes as soon as the copy is gone.
    void lockIsNotInheritedByStartedPrograms() {
        const QString path = m_dir.filePath(u"held.lock"_qs);
        FileLock held(QFile::encodeName(path), FileLock::Target::LockFile);
        int started[2];
        QVERIFY(::pipe2(started, O_CLOEXEC) == 0);
        const pid_t child = fork();
        if (child == 0) {
            // Takes the lock, then becomes another program; the pipe closes
            // as it does.
            if (held.tryLock() != FileLock::Result::Locked)
                _exit(1);
            ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
            _exit(2);
        }
        ::close(started[1]);
        char byte = 0;
        QCOMPARE(::read(started[0], &byte, 1), ssize_t(0)); // the program runs
        ::close(started[0]);
        FileLock next(QFile::encodeName(path), FileLock::Target::LockFile);
        const FileLock::Result result = next.tryLock();
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY2(WIFSIGNALED(status), "the child did not take the lock or did not start sleep");
        QCOMPARE(result, FileLock::Result::Locked);
        FileLock third(QFile::encodeName(path), FileLock::Target::LockFile);
        QCOMPARE(third.tryLock(), FileLock::Result::Held);
    }
};

QTEST_GUILESS_MAIN(TestFileLock)
#include "test_filelock.moc"
