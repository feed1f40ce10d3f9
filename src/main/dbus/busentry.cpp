// SPDX-License-Identifier: GPL-3.0-or-later
#include "busentry.h"

#include <QDBusMetaType>

namespace announcer {

// Teaches Qt's D-Bus to carry an entry and a list of them, using the two operators below; it must
// run before either type is sent.
void BusEntry::Register() {
    qDBusRegisterMetaType<BusEntry>();
    qDBusRegisterMetaType<QList<BusEntry>>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const BusEntry& entry) {
    argument.beginStructure();
    argument << entry.group << entry.caption << entry.isSound;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusEntry& entry) {
    argument.beginStructure();
    // Reads the fields in the order operator<< writes them; change both together.
    argument >> entry.group >> entry.caption >> entry.isSound;
    argument.endStructure();
    return argument;
}

} // namespace announcer
