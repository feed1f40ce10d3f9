// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakeremotebackend.h"
#include "qrcodeimage.h"
#include "remoteserver.h"
#include "schedulearchive.h"
#include "x11globalshortcuts.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

//! The libraries a feature opens when first used, run where each of them is
//! a broken file (LD_LIBRARY_PATH, set by the test's CMake): the feature
//! fails with words that name the library, the program goes on, and nothing
//! is written or lost.
class TestMissingLibraries : public QObject {
    Q_OBJECT
private:
    // One folder serves every case: timer.ini is written once at the start and must still be the
    // only schedule there when the import case compares it.
    QTemporaryDir m_data;

    // Both the writing and the later comparison take their bytes from here, so they cannot drift
    // apart.
    static QByteArray timerIni() { return "[1:00:00]\r\n开门=./voice/开门.wav\r\n"; }

private Q_SLOTS:
    void initTestCase() {
        // Without the broken folder in the search path the cases would meet the real libraries. A
        // failure here makes QtTest skip them all.
        QVERIFY(qEnvironmentVariable("LD_LIBRARY_PATH").contains(u"brokenlibs"_qs));
        QFile timer(m_data.filePath(u"timer.ini"_qs));
        QVERIFY(timer.open(QIODevice::WriteOnly));
        timer.write(timerIni());
    }

    void scheduleExportNamesLibarchive() {
        const QString target = m_data.filePath(u"out.zip"_qs);
        try {
            ScheduleArchive::Export(m_data.path(), target);
            // QFAIL records the failure and returns; it throws nothing, so the catch below cannot
            // swallow it.
            QFAIL("exported without libarchive");
        } catch (const Exception& e) {
            QVERIFY2(e.message().startsWith(u"无法导出到"_qs), qPrintable(e.message()));
            QVERIFY2(e.message().contains(u"libarchive.so.13"_qs), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(target));
    }

    void scheduleImportNamesLibarchiveAndChangesNothing() {
        // The source is really there and has content, so a missing file cannot be the reason for
        // the failure.
        const QString source = m_data.filePath(u"in.zip"_qs);
        QFile zip(source);
        QVERIFY(zip.open(QIODevice::WriteOnly));
        zip.write("PK\x05\x06", 4);
        zip.close();
        try {
            (void)ScheduleArchive::read(source, m_data.path());
            QFAIL("read without libarchive");
        } catch (const Exception& e) {
            QVERIFY2(e.message().contains(u"libarchive.so.13"_qs), qPrintable(e.message()));
            QVERIFY2(e.message().contains(u"定时表没有改动"_qs), qPrintable(e.message()));
        }
        QFile timer(m_data.filePath(u"timer.ini"_qs));
        QVERIFY(timer.open(QIODevice::ReadOnly));
        QCOMPARE(timer.readAll(), timerIni());
        // Only folders are listed, hidden ones included: timer.ini and in.zip may lie here, but no
        // folder may be left behind by the failed import.
        QCOMPARE(QDir(m_data.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{});
    }

    void qrCodeNamesLibqrencode() {
        // The failure shows as a null image, not as an exception; the reason is asked for
        // separately.
        QVERIFY(QrCodeImage::make("http://192.168.1.2:8765/", 4).isNull());
        QVERIFY2(QrCodeImage::unavailable().contains(u"libqrencode.so.4"_qs),
                 qPrintable(QrCodeImage::unavailable()));
    }

    void remoteServerNamesLibmicrohttpd() {
        FakeRemoteBackend backend;
        RemoteServer server(backend, {true, std::chrono::seconds(1)});
        // The expected warning has to be announced before start() can print it, and the case also
        // fails if it never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"libmicrohttpd\\.so\\.12"_qs));
        QVERIFY(!server.start(0, "key"));
        QVERIFY(!server.isRunning());
        QCOMPARE(server.failure(), RemoteServer::Failure::Other);
        QVERIFY2(server.errorString().contains(u"libmicrohttpd.so.12"_qs),
                 qPrintable(server.errorString()));
    }

    void hotkeysNameXcbKeysyms() {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"libxcb-keysyms\\.so\\.1"_qs));
        // The display name is passed in because this program has no GUI application to take a
        // connection from.
        const X11GlobalShortcuts shortcuts(qgetenv("DISPLAY"));
        QVERIFY(!shortcuts.isAvailable());
    }
};

QTEST_GUILESS_MAIN(TestMissingLibraries)
#include "test_missinglibraries.moc"
