// SPDX-License-Identifier: GPL-3.0-or-later
#include "portalshortcut.h"

#include <QDBusMetaType>

namespace announcer {

// Teaches Qt D-Bus to carry a shortcut as a structure of id and properties, singly or in a list.
// Register() must run before such values are sent, and both operators must keep the same field
// order.
void PortalShortcut::Register() {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace announcer
