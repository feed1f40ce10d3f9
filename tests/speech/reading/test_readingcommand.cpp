// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the program as a separate process with --reading and checks its exit code, standard output
// and standard error. initTestCase() first fills a temporary folder with the program, the lexicon
// and a reading.ini, and run() starts that copy. run() returns while the process is still going,
// so a test has to wait for it to finish before it looks at the results.
class TestReadingCommand : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // The program run as a user runs it from a terminal without a desktop.
    QProcess* run(const QStringList& arguments) {
        // Owned by the test object, so the tests need not delete it.
        auto* process = new QProcess(this);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without these a program that needed a window system would fail instead of printing.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        process->setProcessEnvironment(environment);
        process->start(m_dir.filePath(u"announcer"_qs), arguments);
        return process;
    }

private Q_SLOTS:
    // A program folder of its own, with the lexicon and a user lexicon beside
    // the program, as the install lays it out.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFile::copy(QStringLiteral(PROGRAM), m_dir.filePath(u"announcer"_qs)));
        QVERIFY(
            QFile::copy(QStringLiteral(LEXICON), m_dir.filePath(u"announcer-reading.lexicon"_qs)));
        QFile user(m_dir.filePath(u"reading.ini"_qs));
        QVERIFY(user.open(QIODevice::WriteOnly));
        // The second line has no equals sign. prints() expects an empty standard error all the
        // same.
        user.write("星禾=xing1 he2\n星禾网吧 is no line\n");
    }

    void prints() {
        QProcess* process = run({u"--reading"_qs, u"星禾网吧：请16号机的VIP会员于14:30到前台"_qs});
        QVERIFY(process->waitForFinished(30000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        // 星禾 comes from the user's file and 网吧 from the lexicon, so both must have been found.
        QCOMPARE(QString::fromUtf8(process->readAllStandardOutput()),
                 u"xing1 he2 wang3 ba1 qing3 shi2 liu4 hao4 ji1 de5 [en: V I P] hui4 yuan2 yu2 "
                 "shi2 si4 dian3 san1 shi2 fen1 dao4 qian2 tai2\n"_qs);
        QCOMPARE(process->readAllStandardError(), QByteArray());
    }

    void missingText() {
        QProcess* process = run({u"--reading"_qs});
        QVERIFY(process->waitForFinished(30000));
        // 2 tells a wrong call from a successful one, with the usage on standard error only.
        QCOMPARE(process->exitCode(), 2);
        QVERIFY(process->readAllStandardError().contains("--reading TEXT"));
        QCOMPARE(process->readAllStandardOutput(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestReadingCommand)
#include "test_readingcommand.moc"
