// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusArgument>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace announcer {

//! A shortcut as the desktop portal's GlobalShortcuts takes and gives it:
//! the D-Bus struct "(sa{sv})" of an id and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;

    //! Makes it and its list known to Qt's D-Bus (once is enough).
    static void Register();
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

} // namespace announcer

Q_DECLARE_METATYPE(announcer::PortalShortcut)
