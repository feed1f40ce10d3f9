// SPDX-License-Identifier: GPL-3.0-or-later
#include "portalglobalshortcuts.h"

#include "commandslog.h"
#include "keychord.h"
#include "portalshortcut.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace announcer {

namespace {

// Asks the desktop portal for global keys in a chain of calls that never block. The constructor
// asks for the interface's version; setKeys() then opens a session, sessionCreated() binds the
// keys in it, and shortcutsBound() settles each key's outcome. m_keys and m_grabs run in parallel,
// and a key's position in them is also its id at the portal, so neither list may be reordered or
// shortened alone. New keys mean a new session.
const QString Service = u"org.freedesktop.portal.Desktop"_qs;
const QString DesktopPath = u"/org/freedesktop/portal/desktop"_qs;
const QString Interface = u"org.freedesktop.portal.GlobalShortcuts"_qs;

} // namespace

PortalGlobalShortcuts::PortalGlobalShortcuts(QDBusConnection bus, QObject* parent)
    : IGlobalShortcuts(parent)
    , m_bus{std::move(bus)} {
    // The types must be registered before bind() sends a list of shortcuts.
    PortalShortcut::Register();
    // Without a bus no answer can come: known with version 0 makes setKeys() refuse every key at
    // once.
    if (!m_bus.isConnected()) {
        m_known = true;
        return;
    }
    // Subscribed once for all sessions; shortcutActivated() sorts out the signals of other
    // sessions.
    m_bus.connect(Service, DesktopPath, Interface, u"Activated"_qs, this,
                  SLOT(shortcutActivated(QDBusMessage)));
    QDBusMessage get = QDBusMessage::createMethodCall(
        Service, DesktopPath, u"org.freedesktop.DBus.Properties"_qs, u"Get"_qs);
    get << Interface << u"version"_qs;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        // An error reply counts as version 0, the same as no interface.
        m_version = reply.isValid() ? reply.value().variant().toUInt() : 0;
        m_known = true;
        if (!m_version)
            qCInfo(lcCommands).noquote()
                << "the desktop portal offers no GlobalShortcuts:" << reply.error().message();
        Q_EMIT availabilityKnown(m_version > 0);
        // Keys set before the answer were only remembered; they go through setKeys() again now
        // that m_known is set.
        if (!m_keys.isEmpty())
            setKeys(m_keys);
    });
}

PortalGlobalShortcuts::~PortalGlobalShortcuts() {
    closeSession();
}

QString PortalGlobalShortcuts::description() const {
    return QCoreApplication::translate("announcer::PortalGlobalShortcuts",
                                       "XDG 桌面门户 GlobalShortcuts（版本 %1）")
        .arg(m_version);
}

QList<IGlobalShortcuts::Grab> PortalGlobalShortcuts::setKeys(const QList<Shortcut>& keys) {
    m_keys = keys;
    if (m_known && !m_version) {
        m_grabs = QList<Grab>(keys.size(), Grab::Refused);
        return m_grabs;
    }
    m_grabs.clear();
    // Keys that cannot be written as a trigger keep their place as NotAKey, so the indexes still
    // match m_keys.
    for (const Shortcut& shortcut : keys)
        m_grabs.append(KeyChord::portalTrigger(shortcut.key).isEmpty() ? Grab::NotAKey
                                                                       : Grab::Pending);
    // Nothing is sent until the version is known; the constructor's reply handler starts again
    // from m_keys.
    if (!m_known)
        return m_grabs;
    // A new session for the new keys: the old one's go with it.
    closeSession();
    if (!keys.isEmpty())
        createSession();
    return m_grabs;
}

// Makes a portal call whose result comes later as a Response signal on a request object. The
// object's path is worked out beforehand from the bus name and a fresh token, so that slot can be
// connected first. The options map must be the last argument, since the token is added to it.
bool PortalGlobalShortcuts::request(const QString& method, QList<QVariant> arguments,
                                    const char* slot) {
    const QString token = u"announcer_"_qs + QString::number(++m_token);
    // A bus name ":1.42" becomes "1_42", so the first request's path ends in
    // "/request/1_42/announcer_1".
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    // Listening before asking: the answer may come before the call returns.
    if (!m_requestPath.isEmpty())
        m_bus.disconnect(Service, m_requestPath, u"org.freedesktop.portal.Request"_qs,
                         u"Response"_qs, this, nullptr);
    m_requestPath = DesktopPath + u"/request/"_qs + sender + u'/' + token;
    m_bus.connect(Service, m_requestPath, u"org.freedesktop.portal.Request"_qs, u"Response"_qs,
                  this, slot);
    QVariantMap options = arguments.takeLast().toMap();
    options.insert(u"handle_token"_qs, token);
    arguments.append(options);
    QDBusMessage call = QDBusMessage::createMethodCall(Service, DesktopPath, Interface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, method] {
        watcher->deleteLater();
        // Covers only a call that failed outright; a refusal by the user or the portal comes to
        // slot as a nonzero response.
        if (watcher->isError()) {
            qCInfo(lcCommands).noquote()
                << "the desktop portal refused" << method << ":" << watcher->error().message();
            m_creating = false;
            settle(Grab::Refused);
        }
    });
    return true;
}

void PortalGlobalShortcuts::createSession() {
    m_creating = true;
    // The session token is built before request() raises m_token: the first session is
    // "announcer_session0" while its request is "announcer_1". Binding uses "announcer_2", so the
    // next session is "announcer_session2".
    request(u"CreateSession"_qs,
            {QVariantMap{
                {u"session_handle_token"_qs, u"announcer_session"_qs + QString::number(m_token)}}},
            SLOT(sessionCreated(uint, QVariantMap)));
}

void PortalGlobalShortcuts::sessionCreated(uint response, const QVariantMap& results) {
    m_creating = false;
    m_session = results.value(u"session_handle"_qs).toString();
    // Zero means success, but without a handle there is still nothing to bind to.
    if (response != 0 || m_session.isEmpty()) {
        qCInfo(lcCommands) << "the desktop portal made no session for global keys:" << response;
        settle(Grab::Refused);
        return;
    }
    bind();
}

void PortalGlobalShortcuts::bind() {
    QList<PortalShortcut> shortcuts;
    // Ids keep the index in m_keys even where a key is skipped: if the second of three has no
    // trigger, "key0" and "key2" are sent.
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const QString trigger = KeyChord::portalTrigger(m_keys[i].key);
        if (trigger.isEmpty())
            continue;
        shortcuts.append(
            {u"key"_qs + QString::number(i),
             {{u"description"_qs, m_keys[i].description}, {u"preferred_trigger"_qs, trigger}}});
    }
    request(u"BindShortcuts"_qs,
            {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts),
             QString(), QVariantMap()},
            SLOT(shortcutsBound(uint, QVariantMap)));
}

void PortalGlobalShortcuts::shortcutsBound(uint response, const QVariantMap& results) {
    if (response != 0) {
        qCInfo(lcCommands) << "the global keys were not bound:" << response;
        settle(Grab::Refused);
        return;
    }
    QList<PortalShortcut> bound;
    results.value(u"shortcuts"_qs).value<QDBusArgument>() >> bound;
    // The portal may bind fewer keys than asked. A pending key whose id is in its answer is Taken,
    // one left out is Refused, and NotAKey stays as it was.
    for (qsizetype i = 0; i < m_grabs.size(); ++i) {
        if (m_grabs[i] != Grab::Pending)
            continue;
        const QString id = u"key"_qs + QString::number(i);
        const bool taken = std::any_of(bound.cbegin(), bound.cend(),
                                       [&id](const PortalShortcut& s) { return s.id == id; });
        m_grabs[i] = taken ? Grab::Taken : Grab::Refused;
    }
    Q_EMIT grabsChanged(m_grabs);
}

void PortalGlobalShortcuts::shortcutActivated(const QDBusMessage& message) {
    // (o session_handle, s shortcut_id, t timestamp, a{sv} options)
    const QList<QVariant> arguments = message.arguments();
    // Only presses from the current session count; a late signal from a closed one would carry an
    // index into an older key list.
    if (arguments.size() < 2 || arguments[0].value<QDBusObjectPath>().path() != m_session ||
        m_session.isEmpty())
        return;
    const QString id = arguments[1].toString();
    bool ok = false;
    // "key2" gives 2; an id of another form leaves ok false and is ignored.
    const int index = id.startsWith(u"key") ? id.mid(3).toInt(&ok) : -1;
    if (ok && index >= 0 && index < m_grabs.size() && m_grabs[index] == Grab::Taken)
        Q_EMIT activated(index);
}

// Ends the waiting for all keys still Pending, leaves outcomes already known alone, and tells
// listeners.
void PortalGlobalShortcuts::settle(Grab grab) {
    for (Grab& g : m_grabs) {
        if (g == Grab::Pending)
            g = grab;
    }
    Q_EMIT grabsChanged(m_grabs);
}

void PortalGlobalShortcuts::closeSession() {
    if (m_session.isEmpty() || !m_bus.isConnected())
        return;
    // Close is sent to the session's own object path, and its reply is not waited for.
    m_bus.asyncCall(QDBusMessage::createMethodCall(
        Service, m_session, u"org.freedesktop.portal.Session"_qs, u"Close"_qs));
    // From here on shortcutActivated() ignores presses until a new session is made.
    m_session.clear();
}

} // namespace announcer
