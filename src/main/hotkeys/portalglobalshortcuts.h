// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "iglobalshortcuts.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace announcer {

//! Global keys through the XDG desktop portal's GlobalShortcuts interface,
//! where Wayland leaves no program to grab keys itself: a session of the
//! portal, the keys bound in it as the program's preferred triggers (the
//! desktop may ask the user and choose others), and its Activated signal.
//! Whether the portal offers the interface, and its version, is asked once,
//! without waiting; until the answer the keys are Pending.
class PortalGlobalShortcuts final : public IGlobalShortcuts {
    Q_OBJECT
public:
    explicit PortalGlobalShortcuts(QDBusConnection bus, QObject* parent = nullptr);
    ~PortalGlobalShortcuts() override;

    [[nodiscard]] bool isAvailable() const override { return m_version > 0; }
    [[nodiscard]] QString description() const override;
    QList<Grab> setKeys(const QList<Shortcut>& keys) override;

    //! The portal's version of the interface; 0 when it has none (or has not answered).
    [[nodiscard]] uint version() const { return m_version; }
    //! The portal has answered whether it offers the interface.
    [[nodiscard]] bool known() const { return m_known; }

Q_SIGNALS:
    //! The portal has told whether it offers the interface.
    void availabilityKnown(bool available);

private Q_SLOTS:
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);
    void shortcutActivated(const QDBusMessage& message);

private:
    //! Calls method with arguments, its Response coming to slot; false when
    //! the call could not be made.
    bool request(const QString& method, QList<QVariant> arguments, const char* slot);
    void createSession();
    void bind();
    void closeSession();
    void settle(Grab grab);

    QDBusConnection m_bus;
    uint m_version{0};
    bool m_known{false};
    QList<Shortcut> m_keys;
    QList<Grab> m_grabs;
    QString m_session;
    bool m_creating{false};
    int m_token{0};
    QString m_requestPath;
};

} // namespace announcer
