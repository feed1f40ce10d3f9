// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "remoteserver.h"
#include "remotesettings.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace announcer {

class IRemoteBackend;
class RemoteDialog;

//! The remote page as the window holds it: the settings read at start, the
//! server they ask for, and the dialog 手机遥控… that changes them. Every
//! change is saved at once and takes effect at once.
//!
//! Call order: made on the GUI thread once the backend is there (it starts
//! the server when the settings have it on); the backend outlives it. The
//! constructor, setEnabled() and renewKey() throw Exception when the system
//! gives no random bytes for a key.
class RemoteControl final : public QObject {
    Q_OBJECT
public:
    RemoteControl(IRemoteBackend& backend, RemoteSettings settings,
                  RemoteServer::Options options = {}, QObject* parent = nullptr);
    ~RemoteControl() override;

    //! Opens the dialog (window-modal on parent; the event loop and so the
    //! remote page go on), or brings it forward when it is open.
    void showDialog(QWidget* parent);

    //! Turns the page on or off; on makes a key first when there is none.
    void setEnabled(bool enabled);
    void setPort(quint16 port);
    //! A new key: phones that have the old one are refused from now on.
    void renewKey();

    [[nodiscard]] const RemoteSettings& settings() const { return m_settings; }
    [[nodiscard]] bool isRunning() const { return m_server.isRunning(); }
    //! What the user is told: listening, off, or why it is not listening.
    [[nodiscard]] QString stateText() const { return m_state; }

Q_SIGNALS:
    //! The settings or the server's state changed.
    void changed();

private:
    void apply();
    void save();

    RemoteSettings m_settings;
    RemoteServer m_server;
    QString m_state;
    QString m_saveProblem;
    QPointer<RemoteDialog> m_dialog;
};

} // namespace announcer
