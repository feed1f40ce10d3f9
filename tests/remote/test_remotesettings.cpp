// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiooutputsetting.h"
#include "remotekey.h"
#include "remotesettings.h"
#include "testfiles.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace announcer;

//! The remote page's settings in the user's settings file, which holds the key.
class TestRemoteSettings : public QObject {
    Q_OBJECT
private:
    // Shared by all the test functions and deleted with the test object, so whatever one function
    // saves is still there for the next unless init() clears it.
    QTemporaryDir m_config;

    // Gives 0 when stat() fails, so a missing file fails the comparison with 0600. The mask drops
    // the file type but keeps the setuid, setgid and sticky bits, which would show up as a
    // difference too.
    static mode_t modeOf(const QString& path) {
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return 0;
        return status.st_mode & 07777;
    }

private Q_SLOTS:
    // QTest runs this before each test function and each data row. The path has to be set before a
    // QSettings object is made, since objects that exist already keep theirs.
    void init() {
        // A settings folder of the test's own, not there yet.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           m_config.path() + u"/new"_qs);
        // Removes the folder along with the file, so save() also has to cope with a folder that
        // does not exist.
        QDir(m_config.path() + u"/new"_qs).removeRecursively();
    }

    void offUntilTurnedOn() {
        QCOMPARE(RemoteSettings::load(), RemoteSettings{});
        QVERIFY(!RemoteSettings{}.enabled);
        QCOMPARE(RemoteSettings{}.port, 8765);
        QVERIFY(RemoteSettings{}.key.isEmpty());
    }

    void keptOwnerOnly() {
        // Each value differs from the default (off, 8765, no key), so a load() that fell back to
        // the defaults could not pass.
        const RemoteSettings settings{true, 9123, RemoteKey::generate()};
        QVERIFY(settings.save());
        QCOMPARE(RemoteSettings::fileName(), m_config.path() + u"/new/announcer/announcer.ini"_qs);
        QCOMPARE(modeOf(RemoteSettings::fileName()), mode_t(0600));
        QCOMPARE(RemoteSettings::load(), settings);
    }

    void aReadableFileBecomesTheOwnersOnly() {
        // The file the sound output setting made, readable by everyone.
        AudioOutputSetting::save(u"pulse/amp"_qs);
        SetMode(RemoteSettings::fileName(), 0644);
        const RemoteSettings settings{true, 8765, RemoteKey::generate()};
        QVERIFY(settings.save());
        QCOMPARE(modeOf(RemoteSettings::fileName()), mode_t(0600));
        // Both settings live in one file: saving the remote page's must leave the sound output's
        // value in place.
        QCOMPARE(AudioOutputSetting::load(), u"pulse/amp"_qs);
        // Written again for the sound output, it stays the owner's only.
        AudioOutputSetting::save(u"pulse/headset"_qs);
        QCOMPARE(modeOf(RemoteSettings::fileName()), mode_t(0600));
        QCOMPARE(RemoteSettings::load(), settings);
    }

    // The port is written as text, so a row can hold what no quint16 could. 70000 has to give the
    // default 8765, not the 4464 left by cutting it to 16 bits. The key rows keep port 9000: a bad
    // key does not cost a good port.
    void whatIsNotRightReadsAsTheDefault_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("key");
        QTest::addColumn<quint16>("portRead");
        QTest::addColumn<bool>("keyRead");
        QTest::newRow("as saved") << u"9000"_qs << u"AAAAAAAAAAAAAAAAAAAAAAAA"_qs << quint16(9000)
                                  << true;
        QTest::newRow("port 0") << u"0"_qs << u""_qs << quint16(8765) << false;
        QTest::newRow("port too large") << u"70000"_qs << u""_qs << quint16(8765) << false;
        QTest::newRow("port not a number") << u"http"_qs << u""_qs << quint16(8765) << false;
        QTest::newRow("a short key") << u"9000"_qs << u"abc"_qs << quint16(9000) << false;
        QTest::newRow("a key not URL-safe")
            << u"9000"_qs << u"AAAAAAAAAAAAAAAAAAAA/AAAA"_qs << quint16(9000) << false;
    }
    void whatIsNotRightReadsAsTheDefault() {
        QFETCH(QString, port);
        QFETCH(QString, key);
        QFETCH(quint16, portRead);
        QFETCH(bool, keyRead);
        {
            // The inner scope matters: the destructor writes the values to the file before load()
            // reads it.
            QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"announcer"_qs,
                               u"announcer"_qs);
            settings.setValue(u"remote/enabled"_qs, true);
            settings.setValue(u"remote/port"_qs, port);
            settings.setValue(u"remote/key"_qs, key);
        }
        const RemoteSettings read = RemoteSettings::load();
        QVERIFY(read.enabled);
        QCOMPARE(read.port, portRead);
        // A refused key reads as empty, not as the text in the file.
        QCOMPARE(read.key, keyRead ? key.toLatin1() : QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestRemoteSettings)
#include "test_remotesettings.moc"
