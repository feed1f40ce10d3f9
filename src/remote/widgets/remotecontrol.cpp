// SPDX-License-Identifier: GPL-3.0-or-later
#include "remotecontrol.h"

#include "exception.h"
#include "remotedialog.h"
#include "remotekey.h"

#include <QCoreApplication>

namespace announcer {

// Ties the stored settings to the running server and to the text the user reads. Each change goes
// the same way: m_settings is altered, save() stores it and notes any problem, then apply()
// restarts the server and emits changed(). save() has to come before apply(), which adds the noted
// problem to the state text. Settings that are on but lack a key get one before the first start.
RemoteControl::RemoteControl(IRemoteBackend& backend, RemoteSettings settings,
                             RemoteServer::Options options, QObject* parent)
    : QObject(parent)
    , m_settings{std::move(settings)}
    , m_server{backend, options} {
    if (m_settings.enabled && m_settings.key.isEmpty()) {
        m_settings.key = RemoteKey::generate();
        save();
    }
    apply();
}

RemoteControl::~RemoteControl() {
    // The dialog refers to this object but belongs to its parent widget, so it must go first. The
    // QPointer is null when it was already closed.
    delete m_dialog;
}

void RemoteControl::showDialog(QWidget* parent) {
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new RemoteDialog(*this, parent);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->open();
}

void RemoteControl::setEnabled(bool enabled) {
    // An unchanged value must not reach apply(), which would cut off connected phones.
    if (enabled == m_settings.enabled)
        return;
    m_settings.enabled = enabled;
    if (enabled && m_settings.key.isEmpty())
        m_settings.key = RemoteKey::generate();
    save();
    apply();
}

void RemoteControl::setPort(quint16 port) {
    if (port == m_settings.port)
        return;
    m_settings.port = port;
    save();
    apply();
}

void RemoteControl::renewKey() {
    m_settings.key = RemoteKey::generate();
    save();
    apply();
}

void RemoteControl::save() {
    m_saveProblem = m_settings.save()
                        ? QString()
                        : tr("设置没有保存：%1 不能写入。").arg(RemoteSettings::fileName());
}

void RemoteControl::apply() {
    // Stopped in every case: this alone turns the page off, and a new port or key needs a fresh
    // start.
    m_server.stop();
    if (!m_settings.enabled) {
        m_state = tr("手机遥控没有启用。");
    } else if (m_server.start(m_settings.port, m_settings.key)) {
        m_state = tr("正在端口 %1 上等待手机连接。").arg(m_server.port());
    } else if (m_server.failure() == RemoteServer::Failure::PortInUse) {
        m_state = tr("端口 %1 已被其它程序占用，请换一个端口。").arg(m_settings.port);
    } else {
        m_state =
            tr("无法在端口 %1 上启动手机遥控：%2").arg(m_settings.port).arg(m_server.errorString());
    }
    if (!m_saveProblem.isEmpty())
        m_state += u'\n' + m_saveProblem;
    Q_EMIT changed();
}

} // namespace announcer
