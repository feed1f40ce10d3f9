// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

namespace announcer {

//! An entry of the catalogue as the bus carries it: (group, caption,
//! is a sound), the D-Bus struct "(ssb)".
struct BusEntry {
    QString group;
    QString caption;
    bool isSound{false};

    //! Makes the type known to Qt's D-Bus (once is enough).
    static void Register();
};

QDBusArgument& operator<<(QDBusArgument& argument, const BusEntry& entry);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusEntry& entry);

} // namespace announcer

Q_DECLARE_METATYPE(announcer::BusEntry)
