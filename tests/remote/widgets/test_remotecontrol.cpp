// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakeremotebackend.h"
#include "httptestclient.h"
#include "remoteaddresses.h"
#include "remotecontrol.h"
#include "remotedialog.h"
#include "remotekey.h"
#include "remotesettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace announcer;
using namespace std::chrono_literals;

//! 手机遥控: the dialog over the real server on loopback and the settings
//! in a folder of the test's own.
class TestRemoteControl : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_config;
    // Outlives the RemoteControl objects, which are locals of the test functions. Its recorded
    // calls would pile up across tests, so init() clears them.
    FakeRemoteBackend m_backend;

    // Given to each RemoteControl and also to the plain server in
    // aPortInUseIsSaidAndAnotherTaken(), so both compete for a port on the same terms.
    static constexpr RemoteServer::Options Loopback{true, std::chrono::seconds(5)};

    //! A port nothing listens on now.
    static quint16 freePort() {
        // The socket is only bound and never listens: it serves to have the kernel choose a port.
        const UniqueFd probe(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        // Zeroed, so sin_port is 0, which asks bind() for any free port; getsockname() then tells
        // which one it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(probe.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Read and written by getsockname(): it must hold the room available before the call.
        socklen_t length = sizeof address;
        ::getsockname(probe.get(), reinterpret_cast<sockaddr*>(&address), &length);
        // The port is in network byte order and has to be turned round before use as a number.
        return ntohs(address.sin_port);
    }

    // Makes a real request to the port, so it tests the listening server and not just what
    // RemoteControl says of itself. The tests expect 200 for the right key, 401 for a wrong one
    // and 0 when nothing answers.
    static int statusWith(quint16 port, const QByteArray& key) {
        return HttpTestSend(port, HttpTestRequest("GET", "/api/entries", key)).status;
    }

    // Finds the dialog through QApplication, as the active modal widget or, failing that, among
    // the top-level windows. Null when there is none, so callers check the result before using it.
    static RemoteDialog* openDialog(RemoteControl& control) {
        control.showDialog(nullptr);
        auto* dialog = qobject_cast<RemoteDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget* window : windows) {
                // The cast gives null for each window of another type, so after a loop without a
                // match the dialog is still null.
                if ((dialog = qobject_cast<RemoteDialog*>(window)))
                    break;
            }
        }
        return dialog;
    }

    //! What the QR code on the dialog says, read by zbarimg; empty without it.
    static QString scanned(const RemoteDialog& dialog) {
        // The process id keeps test runs going on at the same time from overwriting each other's
        // picture.
        const QString path = QDir::temp().filePath(u"announcer-remote-qr-%1.png"_qs.arg(getpid()));
        // A null pixmap cannot be saved, so a dialog without a code ends here with an empty
        // string.
        if (!dialog.qrCodeLabel()->pixmap().save(path))
            return {};
        QProcess zbar;
        zbar.start(u"zbarimg"_qs, {u"--raw"_qs, u"-q"_qs, path});
        // The picture may be removed only once zbarimg has finished with it, hence the wait before
        // the remove.
        zbar.waitForFinished(30000);
        QFile::remove(path);
        // Trimmed because zbarimg ends its output with a newline, which the text in the dialog
        // does not have.
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }

private Q_SLOTS:
    // The path comes first because fileName() depends on it; the other way round, the remove would
    // aim at a file outside the test's folder.
    void init() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
        QFile::remove(RemoteSettings::fileName());
        m_backend.calls.clear();
    }

    void offUntilTurnedOn() {
        // init() removed the file, so load() gives the defaults here: off, port 8765, no key.
        RemoteControl control(m_backend, RemoteSettings::load(), Loopback);
        QVERIFY(!control.isRunning());
        RemoteDialog* dialog = openDialog(control);
        QVERIFY(dialog);
        QVERIFY(!dialog->enabledBox()->isChecked());
        QCOMPARE(dialog->portBox()->value(), 8765);
        QVERIFY(dialog->qrCodeText().isEmpty());
        QVERIFY(dialog->qrCodeLabel()->pixmap().isNull());
        QVERIFY(!dialog->renewKeyButton()->isEnabled());
        // The text says that the phone remote control is not enabled.
        QCOMPARE(dialog->stateLabel()->text(), u"手机遥控没有启用。"_qs);
        // The addresses: IPv4 first, loopback last.
        QListWidget* addresses = dialog->addressList();
        // The loopback address is listed even on a machine without a network, so there is at least
        // one row. It may be the IPv4 or the IPv6 one, hence the two prefixes accepted.
        QVERIFY(addresses->count() >= 1);
        QCOMPARE(addresses->item(addresses->count() - 1)->text().startsWith(u"http://127."_qs) ||
                     addresses->item(addresses->count() - 1)->text().startsWith(u"http://[::1]"_qs),
                 true);
        // Only opening it changed nothing.
        QVERIFY(!QFile::exists(RemoteSettings::fileName()));
    }

    void turnedOnItListensAndShowsTheKeyInTheQrCode() {
        // Only the port is set: the control starts switched off and without a key, so the key
        // found in the file later was made by the click.
        RemoteSettings start;
        start.port = freePort();
        RemoteControl control(m_backend, start, Loopback);
        RemoteDialog* dialog = openDialog(control);
        QVERIFY(dialog);
        // click() runs the connected slots before it returns, so the server can be checked on the
        // next line without an event loop.
        dialog->enabledBox()->click();
        QVERIFY(control.isRunning());

        const RemoteSettings saved = RemoteSettings::load();
        QVERIFY(saved.enabled);
        QCOMPARE(saved.port, start.port);
        QVERIFY(RemoteKey::isWellFormed(saved.key));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(RemoteSettings::fileName()).constData(), &status), 0);
        // st_mode also holds the file type, which the mask removes before the comparison.
        QCOMPARE(status.st_mode & 0777, 0600u);
        QVERIFY(dialog->stateLabel()->text().contains(QString::number(start.port)));
        QCOMPARE(statusWith(start.port, saved.key), 200);

        // The QR code: the address selected, with the key in the fragment.
        const QString address = dialog->addressList()->currentItem()->data(Qt::UserRole).toString();
        QCOMPARE(dialog->qrCodeText(),
                 RemoteAddresses::pageUrlWithKey(address, start.port, saved.key));
        // Placed after the checks that need no scanner, so a machine without zbarimg only loses
        // reading the picture back.
        if (QStandardPaths::findExecutable(u"zbarimg"_qs).isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed: the QR code was not read back");
        QCOMPARE(scanned(*dialog), dialog->qrCodeText());
        // The code has to follow the selection: it now starts with the address of the last row,
        // and the picture is read again to see that it was redrawn too.
        dialog->addressList()->setCurrentRow(dialog->addressList()->count() - 1);
        QVERIFY(dialog->qrCodeText().startsWith(dialog->addressList()->currentItem()->text()));
        QCOMPARE(scanned(*dialog), dialog->qrCodeText());
    }

    void aNewKeyRefusesTheOldOne() {
        // Enabled and with a key, so the control listens as soon as it is constructed, without the
        // dialog.
        RemoteSettings start{true, freePort(), RemoteKey::generate()};
        RemoteControl control(m_backend, start, Loopback);
        QVERIFY(control.isRunning());
        RemoteDialog* dialog = openDialog(control);
        QVERIFY(dialog);
        const QString shownBefore = dialog->qrCodeText();
        dialog->renewKeyButton()->click();

        // Read from the file, then compared with the running control: the new key has to reach
        // both, or the next start would bring back the old one.
        const QByteArray renewed = RemoteSettings::load().key;
        QVERIFY(RemoteKey::isWellFormed(renewed));
        QVERIFY(renewed != start.key);
        QCOMPARE(control.settings().key, renewed);
        QVERIFY(dialog->qrCodeText() != shownBefore);
        QVERIFY(dialog->qrCodeText().endsWith(u"#key="_qs + QString::fromLatin1(renewed)));
        // Both requests go to the same port, so the running server itself has changed its key.
        QCOMPARE(statusWith(start.port, start.key), 401);
        QCOMPARE(statusWith(start.port, renewed), 200);
    }

    void aPortInUseIsSaidAndAnotherTaken() {
        const quint16 taken = freePort();
        FakeRemoteBackend other;
        RemoteServer holder(other, Loopback);
        // The holder has to listen before the next freePort() call: while it has the port, the
        // kernel does not hand out the same one again.
        QVERIFY(holder.start(taken, RemoteKey::generate()));

        RemoteControl control(m_backend, RemoteSettings{true, freePort(), RemoteKey::generate()},
                              Loopback);
        QVERIFY(control.isRunning());
        RemoteDialog* dialog = openDialog(control);
        QVERIFY(dialog);
        // setValue() signals the change at once, so the control leaves its working port and tries
        // the taken one within this call.
        dialog->portBox()->setValue(taken);
        QVERIFY(!control.isRunning());
        // The text says that the port is used by another program and asks for a different one.
        QCOMPARE(dialog->stateLabel()->text(),
                 u"端口 %1 已被其它程序占用，请换一个端口。"_qs.arg(taken));
        QVERIFY(dialog->qrCodeText().isEmpty());
        // The port is saved although listening on it failed, so the file agrees with what the
        // dialog shows.
        QCOMPARE(RemoteSettings::load().port, taken);

        const quint16 free = freePort();
        // A new port is enough to listen again; the box need not be switched off and on.
        dialog->portBox()->setValue(free);
        QVERIFY(control.isRunning());
        QCOMPARE(statusWith(free, control.settings().key), 200);
    }

    void turnedOffItStopsListening() {
        const RemoteSettings start{true, freePort(), RemoteKey::generate()};
        QVERIFY(start.save());
        // As the program starts: the settings as saved.
        RemoteControl control(m_backend, RemoteSettings::load(), Loopback);
        QVERIFY(control.isRunning());
        // Shows that the server answered before the click, which gives the 0 below its meaning.
        QCOMPARE(statusWith(start.port, start.key), 200);
        RemoteDialog* dialog = openDialog(control);
        QVERIFY(dialog);
        QVERIFY(dialog->enabledBox()->isChecked());
        dialog->enabledBox()->click();
        QVERIFY(!control.isRunning());
        QCOMPARE(statusWith(start.port, start.key), 0);
        QVERIFY(!RemoteSettings::load().enabled);
        // Switching off changes only the enabled flag in the file: the key stays for the next
        // time.
        QCOMPARE(RemoteSettings::load().key, start.key);
    }
};

QTEST_MAIN(TestRemoteControl)
#include "test_remotecontrol.moc"
