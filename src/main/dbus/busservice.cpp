// SPDX-License-Identifier: GPL-3.0-or-later
#include "busservice.h"

#include "announcerbus.h"
#include "commandslog.h"
#include "mprisplayer.h"
#include "mprisroot.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QTimer>

namespace announcer {

namespace {

// org.freedesktop.DBus.RequestName's flag and answers.
constexpr uint DoNotQueue = 4;
// Of RequestName's answers, only these two mean that the program holds the name.
constexpr uint PrimaryOwner = 1;
constexpr uint AlreadyOwner = 4;

} // namespace

BusService::BusService(ICommandTarget& target, QString desktopEntry, QObject* parent)
    : QObject(parent)
    , m_target{target}
    , m_desktopEntry{std::move(desktopEntry)} {}

BusService::~BusService() {
    // m_bus stays null when start never ran or found no connection. The paths are withdrawn here,
    // while the members holding the exported objects are still alive.
    if (m_bus) {
        m_bus->unregisterObject(QString::fromUtf16(MprisPlayer::Path));
        m_bus->unregisterObject(QString::fromUtf16(AnnouncerBus::Path));
    }
}

bool BusService::start(QDBusConnection bus) {
    if (!bus.isConnected()) {
        qCInfo(lcCommands).noquote()
            << "no session bus (" + bus.lastError().message() +
                   "): the program runs without MPRIS and its D-Bus interface";
        return false;
    }
    // Kept because the destructor and requestName need the connection after start has returned.
    m_bus = std::make_unique<QDBusConnection>(bus);
    m_mpris = std::make_unique<QObject>();
    // The adaptors belong to the object they are built on, so m_mpris deletes them. They must
    // exist before registerObject, which exports the adaptors it finds there.
    new MprisRoot(m_mpris.get(), m_target, m_desktopEntry);
    new MprisPlayer(m_mpris.get(), m_target, bus);
    m_own = std::make_unique<AnnouncerBus>(m_target);
    // The objects go up before the names are asked for, so a client that sees a name appear finds
    // something behind it. A failure of either registration ends the start with no name requested.
    if (!bus.registerObject(QString::fromUtf16(MprisPlayer::Path), m_mpris.get(),
                            QDBusConnection::ExportAdaptors) ||
        !bus.registerObject(QString::fromUtf16(AnnouncerBus::Path), m_own.get(),
                            QDBusConnection::ExportAllSlots)) {
        qCInfo(lcCommands) << "the bus took not the program's objects:"
                           << bus.lastError().message();
        return false;
    }
    // The process id keeps the fallback names of several copies apart: process 4711 asks for
    // "org.mpris.MediaPlayer2.announcer.instance4711".
    const QString instance = u".instance"_qs + QString::number(QCoreApplication::applicationPid());
    requestName(QString::fromUtf16(MprisName), QString::fromUtf16(MprisName) + instance);
    requestName(QString::fromUtf16(OwnName), QString::fromUtf16(OwnName) + instance);
    return true;
}

void BusService::startAfterFirstPaint(QObject* window) {
    m_window = window;
    window->installEventFilter(this);
}

bool BusService::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Paint) {
        // Taking the filter off at the first paint makes start run once, not at each repaint.
        m_window->removeEventFilter(this);
        m_window = nullptr;
        // The filter sees the event before the window does, so the start is put off to the event
        // loop, after this paint. With this as context, the timer is dropped if the service is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { start(QDBusConnection::sessionBus()); });
    }
    return QObject::eventFilter(watched, event);
}

void BusService::requestName(const QString& name, const QString& fallback) {
    // The call returns at once and the answer comes through the watcher, so a slow bus does not
    // hold up the GUI thread.
    const QDBusPendingCall call =
        m_bus->interface()->asyncCall(u"RequestName"_qs, name, DoNotQueue);
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, name, fallback] {
        // The watcher is the sender of the signal being handled, so it must not be deleted
        // outright here.
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isValid() && (reply.value() == PrimaryOwner || reply.value() == AlreadyOwner)) {
            Q_EMIT nameAcquired(name);
            return;
        }
        qCInfo(lcCommands).noquote()
            << "the bus name" << name << "is not to be had"
            << (reply.isError() ? reply.error().message() : QString())
            << (fallback.isEmpty() ? QString() : u"; asking for "_qs + fallback);
        // The second request carries no fallback of its own, which ends the chain after two tries.
        if (!fallback.isEmpty())
            requestName(fallback, {});
    });
}

} // namespace announcer
