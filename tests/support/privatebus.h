// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <csignal>
#include <sys/prctl.h>

namespace announcer {

//! A private D-Bus session bus for one test: dbus-daemon with its own
//! address, ended with the test (even one that aborts). Connect() makes named connections to it.
class PrivateBus {
public:
    PrivateBus() {
        m_daemon.setProgram(u"dbus-daemon"_qs);
        // Never outlive the test, even one that aborts.
        m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_daemon.setArguments(
            {u"--session"_qs, u"--nofork"_qs, u"--nopidfile"_qs, u"--print-address=1"_qs});
        m_daemon.start();
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~PrivateBus() {
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    [[nodiscard]] bool IsUp() const { return !m_address.isEmpty(); }
    [[nodiscard]] const QString& Address() const { return m_address; }
    //! A new connection to the bus under name (a process-wide Qt name).
    [[nodiscard]] QDBusConnection Connect(const QString& name) {
        m_names.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

} // namespace announcer
