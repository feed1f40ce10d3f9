// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipfolder.h"
#include "exception.h"
#include "fakemediaengine.h"
#include "fifowatch.h"
#include "playfile.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

// The order of PlayFile's calls on the player, against a recording engine.
class TestPlayFile : public QObject {
    Q_OBJECT
private:
    // One folder serves all the tests: initTestCase fills it and the tests only read from it.
    ClipFolder m_folder;
    FifoWatch m_fifos;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_folder.Make(u"clip.wav"_qs, QByteArray()));
        QVERIFY(QFile::link(m_folder.clip, m_folder.dir.filePath(u"link.wav"_qs)));
        // gone.wav is never made, so this link leads nowhere.
        QVERIFY(QFile::link(m_folder.dir.filePath(u"gone.wav"_qs),
                            m_folder.dir.filePath(u"dangling.wav"_qs)));
        QVERIFY(QDir(m_folder.dir.path()).mkdir(u"folder.wav"_qs));
        QVERIFY(m_fifos.Make(m_folder.dir.filePath(u"fifo.wav"_qs)));
        QVERIFY(QFile::link(m_folder.dir.filePath(u"fifo.wav"_qs),
                            m_folder.dir.filePath(u"fifolink.wav"_qs)));
        QVERIFY(QFile::link(u"/dev/zero"_qs, m_folder.dir.filePath(u"zero.wav"_qs)));
        // Needed by noFileChangesNothing, which waits for an info line that is off by default.
        QLoggingCategory::setFilterRules(u"announcer.*.info=true"_qs);
    }

    // What is not played leaves a line in the log, which prints nothing
    // unless it is switched on.
    void logIsSilentByDefault() {
        // Rules from the environment override those set in code, so the default could not be seen.
        if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
            QSKIP("QT_LOGGING_RULES is set for this run");
        // Static because a message handler is a plain function pointer: the lambda may not
        // capture.
        static QStringList printed;
        QLoggingCategory::setFilterRules({});
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& line) { printed << line; });
        FakeMediaEngine player;
        PlayFile(player, m_folder.dir.filePath(u"missing.wav"_qs));
        // The handler and the filter are put back before the comparison, since a failing QCOMPARE
        // returns at once and would leave the later tests without them.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(u"announcer.*.info=true"_qs);
        QCOMPARE(printed, QStringList());
    }
    // Runs after the last test, so it covers them all: no FIFO may have been opened, not even to
    // find out what it is.
    void cleanupTestCase() { QCOMPARE(m_fifos.Opened(), QStringList()); }

    void existingFileIsClosedOpenedPlayed_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << u"clip.wav"_qs;
        QTest::newRow("link to a file") << u"link.wav"_qs;
    }
    void existingFileIsClosedOpenedPlayed() {
        QFETCH(QString, name);
        const QString path = m_folder.dir.filePath(name);
        FakeMediaEngine player;
        PlayFile(player, path);
        // Open gets the path as it was given; a link is not replaced by its target.
        QCOMPARE(player.calls, (QStringList{u"Close"_qs, u"Open "_qs + path, u"Play"_qs}));
    }

    void windowsSeparatorsFindTheFile() {
        FakeMediaEngine player;
        const QString path = QString(m_folder.clip).replace(u'/', u'\\');
        PlayFile(player, path);
        // Three calls mean Close, Open and Play. The form of the path given to Open is left open
        // here.
        QCOMPARE(player.calls.size(), 3);
    }

    // Each path names something other than a regular file, directly or through a link, or nothing
    // at all.
    void noFileChangesNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << m_folder.dir.filePath(u"missing.wav"_qs);
        QTest::newRow("folder") << m_folder.dir.filePath(u"folder.wav"_qs);
        QTest::newRow("dangling link") << m_folder.dir.filePath(u"dangling.wav"_qs);
        QTest::newRow("web address") << u"http://example.com/clip.wav"_qs;
        QTest::newRow("empty") << QString();
        QTest::newRow("FIFO") << m_folder.dir.filePath(u"fifo.wav"_qs);
        QTest::newRow("link to a FIFO") << m_folder.dir.filePath(u"fifolink.wav"_qs);
        QTest::newRow("link to a device") << m_folder.dir.filePath(u"zero.wav"_qs);
        QTest::newRow("device") << u"/dev/null"_qs;
    }
    void noFileChangesNothing() {
        QFETCH(QString, path);
        FakeMediaEngine player;
        // A clip is set playing first, so that there is something a wrong call could disturb; the
        // record is then cleared to hold the second call alone.
        PlayFile(player, m_folder.clip);
        player.calls.clear();
        // Must come before the call. The test also fails if this exact line, path included, is
        // never logged.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(u"Not played: no file at "_qs + path));
        PlayFile(player, path);
        QCOMPARE(player.calls, QStringList());
        QCOMPARE(player.media(), m_folder.clip);
        QCOMPARE(player.playState(), IMediaEngine::State::Playing);
    }

    // A failed call abandons the rest of the routine and reaches the caller.
    void failureAbandonsTheRest_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("calls");
        // The failing call is itself recorded, so a failed Close leaves one entry, and a failed
        // Open two. Play is reached in neither case.
        QTest::newRow("close") << u"Close"_qs << QStringList{u"Close"_qs};
        QTest::newRow("open") << u"Open"_qs
                              << QStringList{u"Close"_qs, u"Open "_qs + m_folder.clip};
    }
    void failureAbandonsTheRest() {
        QFETCH(QString, failing);
        QFETCH(QStringList, calls);
        FakeMediaEngine player;
        player.failing = {failing};
        // The exception has to come out of PlayFile as EMediaError; swallowing it would fail here,
        // even with the right calls.
        QVERIFY_THROWS_EXCEPTION(EMediaError, PlayFile(player, m_folder.clip));
        QCOMPARE(player.calls, calls);
    }
};

QTEST_MAIN(TestPlayFile)
#include "test_playfile.moc"
