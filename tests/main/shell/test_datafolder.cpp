// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafolder.h"

#include "inifile.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <memory>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace announcer;

namespace {

//! An installed program folder: the program, a catalogue naming clips inside
//! and outside the folder, a schedule, the tool folder and a file of its own.
struct ProgramFolder {
    explicit ProgramFolder(const QString& path)
        : path{path} {
        WriteFile(path + u"/announcer"_qs, "program");
        WriteFile(path + u"/lumo.ini"_qs, "[欢迎]\n欢迎光临=.\\voice\\欢迎光临.wav\n"
                                          "[目录]\n节日=./节日/\n单个=.\\单个.wav\n"
                                          "外面=.\\..\\outside.wav\n整个=.\\\n"
                                          "缺少=.\\没有.wav\n网址=http://x.example/\n");
        WriteFile(path + u"/voice/欢迎光临.wav"_qs, "welcome");
        WriteFile(path + u"/voice/未列出.wav"_qs, "named neither itself nor by its folder");
        WriteFile(path + u"/节日/元宵/元宵.wav"_qs, "in a sub-folder of a named folder");
        WriteFile(path + u"/节日/新年.wav"_qs, "new year");
        WriteFile(path + u"/单个.wav"_qs, "single");
        WriteFile(path + u"/private.txt"_qs, "not data");
        WriteFile(path + u"/tool/自定义/寻人.wav"_qs, "saved speech");
        WriteFile(path + u"/timer.ini"_qs, "[08:30:00]\n261215:08300000=" + path.toUtf8() +
                                               "/voice/欢迎光临.wav\n"
                                               "261215:08300001=/elsewhere/x.wav\n");
    }
    QString path;
};

QString withSlash(const QString& folder) {
    return folder + u'/';
}

//! The hidden folders of seeds in folder.
QStringList SeedCopies(const QString& folder) {
    return QDir(folder).entryList({u".announcer-seed-*"_qs},
                                  QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

//! Sets the modification time of the folder path to seconds ago.
void Age(const QString& path, int seconds) {
    const std::filesystem::path folder = QFileInfo(path).filesystemFilePath();
    std::filesystem::last_write_time(folder, std::filesystem::last_write_time(folder) -
                                                 std::chrono::seconds(seconds));
}

//! Every file and folder under folder, hidden ones too, with its size.
QStringList listing(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath() + u' ' + QString::number(it.fileInfo().size());
    }
    entries.sort();
    return entries;
}

} // namespace

class TestDataFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_program = m_dir->path() + u"/opt/announcer"_qs;
        m_user = m_dir->path() + u"/home/.local/share/announcer"_qs;
        ProgramFolder{m_program};
        WriteFile(m_dir->path() + u"/opt/outside.wav"_qs, "outside the program folder");
    }

    void cleanup() {
        // Give every folder back its write bits so that the tree can be removed.
        QDirIterator it(m_dir->path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            ::chmod(QFile::encodeName(it.next()).constData(), 0755);
        m_dir.reset();
    }

    void writable_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("writable");
        QTest::newRow("an ordinary folder") << QStringLiteral("program") << true;
        QTest::newRow("with the separator") << QStringLiteral("program/") << true;
        QTest::newRow("read-only (even for root)") << QStringLiteral("readonly") << false;
        QTest::newRow("missing") << QStringLiteral("missing") << false;
        QTest::newRow("a file") << QStringLiteral("file") << false;
        QTest::newRow("no file can be made there (sysfs)")
            << QStringLiteral("/sys/kernel") << false;
    }
    void writable() {
        QFETCH(QString, folder);
        QFETCH(bool, writable);
        QDir().mkpath(m_dir->path() + u"/readonly"_qs);
        SetMode(m_dir->path() + u"/readonly"_qs, 0555);
        WriteFile(m_dir->path() + u"/file"_qs);
        if (folder == u"program"_qs || folder == u"program/"_qs)
            folder = m_program + folder.mid(7);
        else if (!folder.startsWith(u'/'))
            folder = m_dir->path() + u'/' + folder;
        else if (!QFileInfo(folder).isDir())
            QSKIP("no such folder on this machine");
        QCOMPARE(DataFolder::isWritable(folder), writable);
        // The probe leaves nothing behind.
        if (writable)
            QCOMPARE(QDir(folder).entryList(QDir::Hidden | QDir::Files).filter(u"probe"_qs),
                     QStringList());
        SetMode(m_dir->path() + u"/readonly"_qs, 0755);
    }

    // A program folder that can be written stays the data folder, and the
    // user's folder is not made, even when one exists.
    void writableFolderIsNeverRedirected() {
        QCOMPARE(DataFolder::choose(m_program, withSlash(m_user)), withSlash(m_program));
        QVERIFY(!QFileInfo::exists(m_user));
        WriteFile(m_user + u"/lumo.ini"_qs, "[用户]\n");
        QCOMPARE(DataFolder::choose(withSlash(m_program), withSlash(m_user)), withSlash(m_program));
    }

    // First start on a read-only folder: the user's folder is made with the
    // catalogue, the schedule, the tool folder and the clips the catalogue
    // names in the program folder, and nothing else; the schedule's entries
    // in the program folder now play the copies.
    void firstStartSeeds() {
        SetMode(m_program, 0555);
        QCOMPARE(DataFolder::choose(m_program, withSlash(m_user)), withSlash(m_user));

        QDir user(m_user);
        const QStringList copied = {
            u"lumo.ini"_qs,           u"voice/欢迎光临.wav"_qs, u"节日/新年.wav"_qs,
            u"节日/元宵/元宵.wav"_qs, u"单个.wav"_qs,           u"tool/自定义/寻人.wav"_qs,
        };
        for (const QString& name : copied) {
            QVERIFY2(user.exists(name), qPrintable(name));
            QCOMPARE(ReadFile(user.filePath(name)), ReadFile(m_program + u'/' + name));
        }
        for (const QString& name : {u"announcer"_qs, u"private.txt"_qs, u"voice/未列出.wav"_qs})
            QVERIFY2(!user.exists(name), qPrintable(name));
        // Nothing outside the program folder comes in, and nothing is left of
        // the making beside the folder.
        QCOMPARE(QDir(m_dir->path() + u"/home/.local/share"_qs)
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"announcer"_qs});

        const TIniFile schedule(user.filePath(u"timer.ini"_qs));
        QCOMPARE(schedule.ReadString(u"08:30:00"_qs, u"261215:08300000"_qs, {}),
                 m_user + u"/voice/欢迎光临.wav"_qs);
        QCOMPARE(schedule.ReadString(u"08:30:00"_qs, u"261215:08300001"_qs, {}),
                 u"/elsewhere/x.wav"_qs);
    }

    // The second start keeps what the user changed: no clip or entry comes back.
    void laterStartsKeepEdits() {
        SetMode(m_program, 0555);
        QCOMPARE(DataFolder::choose(m_program, m_user), withSlash(m_user));
        WriteFile(m_user + u"/lumo.ini"_qs, "[我的]\n");
        QVERIFY(QFile::remove(m_user + u"/voice/欢迎光临.wav"_qs));
        TIniFile(m_user + u"/timer.ini"_qs).WriteString(u"09:00:00"_qs, u"1"_qs, u"/a.wav"_qs);

        QCOMPARE(DataFolder::choose(m_program, m_user), withSlash(m_user));
        QCOMPARE(ReadFile(m_user + u"/lumo.ini"_qs), QByteArray("[我的]\n"));
        QVERIFY(!QFileInfo::exists(m_user + u"/voice/欢迎光临.wav"_qs));
        QCOMPARE(TIniFile(m_user + u"/timer.ini"_qs).ReadString(u"09:00:00"_qs, u"1"_qs, {}),
                 u"/a.wav"_qs);
    }

    // Installed files and folders without write permission (a program folder
    // on a read-only medium, or unpacked by the user) give copies the user can
    // write: every folder of the tree is copied, the seeded schedule takes the
    // editor's writes, and saved speech can go into the copied tool folder.
    // Run by a user other than root, a copy that keeps the folders' modes
    // cannot fill them.
    void seededCopiesCanBeWritten() {
        SetMode(m_program + u"/timer.ini"_qs, 0444);
        for (const QString& folder :
             {u"/tool/自定义"_qs, u"/tool"_qs, u"/节日/元宵"_qs, u"/节日"_qs, u"/voice"_qs, u""_qs})
            SetMode(m_program + folder, 0555);
        QCOMPARE(DataFolder::choose(m_program, m_user), withSlash(m_user));
        for (const QString& name : {u"tool/自定义/寻人.wav"_qs, u"节日/元宵/元宵.wav"_qs})
            QCOMPARE(ReadFile(m_user + u'/' + name), ReadFile(m_program + u'/' + name));
        TIniFile(m_user + u"/timer.ini"_qs).WriteString(u"10:00:00"_qs, u"1"_qs, u"/b.wav"_qs);
        for (const QString& folder : {u"/voice"_qs, u"/tool/自定义"_qs, u"/节日/元宵"_qs})
            QVERIFY2(DataFolder::isWritable(m_user + folder), qPrintable(folder));
    }

    // An empty or missing program folder seeds an empty data folder.
    void nothingToSeed() {
        const QString empty = m_dir->path() + u"/empty"_qs;
        QVERIFY(QDir().mkpath(empty));
        SetMode(empty, 0555);
        QCOMPARE(DataFolder::choose(empty, m_user), withSlash(m_user));
        QVERIFY(QFileInfo(m_user).isDir());
        QVERIFY(DataFolder::isWritable(m_user));
        SetMode(empty, 0755);
    }

    // Where no data folder can be made, the program stays on its own folder
    // (read-only) and leaves nothing half-made.
    void noDataFolderKeepsTheProgramFolder_data() {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<bool>("homeIsFile");
        QTest::newRow("the data home is a file") << QString() << true;
        // Nothing can be made in sysfs, not even by root.
        QTest::newRow("nothing can be made in the data home") << u"/sys/kernel"_qs << false;
    }
    void noDataFolderKeepsTheProgramFolder() {
        QFETCH(QString, blocker);
        QFETCH(bool, homeIsFile);
        SetMode(m_program, 0555);
        if (homeIsFile) {
            WriteFile(m_dir->path() + u"/home/.local/share"_qs);
        } else if (!QFileInfo(blocker).isDir()) {
            QSKIP("no such folder on this machine");
        } else {
            m_user = blocker + u"/announcer"_qs;
        }
        const QStringList before =
            QDir(QFileInfo(m_user).path()).entryList(QDir::AllEntries | QDir::Hidden);
        QCOMPARE(DataFolder::choose(m_program, m_user), withSlash(m_program));
        QVERIFY(!QFileInfo::exists(m_user));
        QCOMPARE(QDir(QFileInfo(m_user).path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }

    // Seeding a folder that another copy of the program made meanwhile
    // leaves that copy's folder as it is.
    void seedKeepsAnExistingFolder() {
        WriteFile(m_user + u"/lumo.ini"_qs, "[另一份]\n");
        QVERIFY(DataFolder::seed(m_program, m_user));
        QCOMPARE(ReadFile(m_user + u"/lumo.ini"_qs), QByteArray("[另一份]\n"));
        QVERIFY(!QFileInfo::exists(m_user + u"/timer.ini"_qs));
    }

    // A first start killed while it copies leaves its hidden copy beside the
    // data folder, and no data folder; the next start seeds anew and removes
    // that copy.
    void killedSeedLeavesNothingAfterTheNextStart() {
        for (int i = 0; i < 3000; ++i)
            WriteFile(m_program + QStringLiteral("/节日/批量/%1.wav").arg(i),
                      QByteArray(2048, 'w'));
        const QString share = QFileInfo(m_user).path();
        QVERIFY(QDir().mkpath(share));
        const pid_t child = fork();
        if (child == 0) {
            DataFolder::seed(m_program, m_user);
            _exit(0);
        }
        // Killed once its copy has begun.
        QDeadlineTimer deadline(20000);
        while (SeedCopies(share).isEmpty() && !deadline.hasExpired())
            QThread::usleep(200);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY2(WIFSIGNALED(status), "the seed ended before it could be killed");
        QVERIFY(!QFileInfo::exists(m_user));
        QCOMPARE(SeedCopies(share).size(), 1);

        QVERIFY(DataFolder::seed(m_program, m_user));
        QCOMPARE(SeedCopies(share), QStringList());
        QCOMPARE(ReadFile(m_user + u"/节日/批量/2999.wav"_qs), QByteArray(2048, 'w'));
    }

    // What another start is copying at the same moment stays; what a copy
    // of an older version left (no process in its name) goes once it has lain
    // untouched for a while.
    void seedsOfOthersStay() {
        const QString share = QFileInfo(m_user).path();
        const QString running =
            share + QStringLiteral("/.announcer-seed-%1-AbCdEf").arg(::getppid());
        const QString older = share + u"/.announcer-seed-Q1w2E3"_qs;
        const QString recent = share + u"/.announcer-seed-R4t5Y6"_qs;
        for (const QString& copy : {running, older, recent})
            WriteFile(copy + u"/lumo.ini"_qs, "[半成品]\n");
        Age(older, 3600);
        QVERIFY(DataFolder::seed(m_program, m_user));
        QCOMPARE(SeedCopies(share),
                 (QStringList{QFileInfo(running).fileName(), QFileInfo(recent).fileName()}));
    }

    // Installed as the package lays it out: the program in bin/, the seed data
    // in share/announcer/. The data lives in the user's folder even where the
    // program's folders can be written (as root can), and nothing is written
    // into either of them.
    void installedProgramSeedsFromItsShareFolder() {
        const QString usr = m_dir->path() + u"/usr"_qs;
        const QString share = usr + u"/share/announcer"_qs;
        ProgramFolder{share};
        WriteFile(usr + u"/bin/announcer"_qs, "program");
        const QStringList before = listing(usr);

        QCOMPARE(DataFolder::choose(usr + u"/bin/"_qs, m_user), withSlash(m_user));
        QCOMPARE(ReadFile(m_user + u"/lumo.ini"_qs), ReadFile(share + u"/lumo.ini"_qs));
        QCOMPARE(ReadFile(m_user + u"/voice/欢迎光临.wav"_qs), QByteArray("welcome"));
        QVERIFY(QFileInfo(m_user + u"/tool/自定义/寻人.wav"_qs).isFile());
        QVERIFY(!QFileInfo::exists(m_user + u"/announcer"_qs));
        QCOMPARE(TIniFile(m_user + u"/timer.ini"_qs)
                     .ReadString(u"08:30:00"_qs, u"261215:08300000"_qs, {}),
                 m_user + u"/voice/欢迎光临.wav"_qs);

        WriteFile(m_user + u"/lumo.ini"_qs, "[我的]\n");
        QCOMPARE(DataFolder::choose(usr + u"/bin"_qs, m_user), withSlash(m_user));
        QCOMPARE(ReadFile(m_user + u"/lumo.ini"_qs), QByteArray("[我的]\n"));
        QCOMPARE(listing(usr), before);
    }

    // Where no data folder can be made, an installed program reads its seed
    // data and writes nothing anywhere.
    void installedProgramWithoutADataFolderReadsItsSeed() {
        const QString usr = m_dir->path() + u"/usr"_qs;
        ProgramFolder{usr + u"/share/announcer"_qs};
        WriteFile(m_dir->path() + u"/home/.local/share"_qs);
        const QStringList before = listing(m_dir->path());
        QCOMPARE(DataFolder::choose(usr + u"/bin"_qs, m_user), usr + u"/share/announcer/"_qs);
        QCOMPARE(listing(m_dir->path()), before);
    }

    void seedFolder_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("seed");
        QTest::newRow("installed")
            << u"usr/bin"_qs << u"usr/share/announcer/lumo.ini"_qs << u"usr/share/announcer/"_qs;
        QTest::newRow("with the separator")
            << u"usr/bin/"_qs << u"usr/share/announcer/lumo.ini"_qs << u"usr/share/announcer/"_qs;
        QTest::newRow("no catalogue in the share folder")
            << u"usr/bin"_qs << u"usr/share/announcer/timer.ini"_qs << QString();
        QTest::newRow("a program folder not named bin")
            << u"usr/app"_qs << u"usr/share/announcer/lumo.ini"_qs << QString();
        QTest::newRow("a built program folder")
            << u"build/demo"_qs << u"build/demo/lumo.ini"_qs << QString();
    }
    void seedFolder() {
        QFETCH(QString, program);
        QFETCH(QString, catalogue);
        QFETCH(QString, seed);
        const QString root = m_dir->path() + u'/';
        QVERIFY(QDir().mkpath(root + program));
        WriteFile(root + catalogue, "[g]\n");
        QCOMPARE(DataFolder::seedFolder(root + program), seed.isEmpty() ? seed : root + seed);
    }

    void userFolderIsInTheDataHome() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->path() + u"/data"_qs));
        QCOMPARE(DataFolder::userFolder(), m_dir->path() + u"/data/announcer/"_qs);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    QString m_user;
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "test_datafolder.moc"
