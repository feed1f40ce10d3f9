// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace announcer {

//! The remote page's settings, kept in the user's settings file (QSettings'
//! "announcer/announcer.ini" under the user's configuration folder) as
//! remote/enabled, remote/port and remote/key. The file holds the key, so
//! every save leaves it readable and writable by its owner only.
struct RemoteSettings {
    static constexpr quint16 DefaultPort = 8765;

    bool enabled{false};
    quint16 port{DefaultPort};
    //! Empty until a key is made; a stored key that is not well formed
    //! (RemoteKey::isWellFormed) reads as none.
    QByteArray key;

    //! The settings as saved; the defaults for what is not there.
    [[nodiscard]] static RemoteSettings load();
    //! False when the file could not be written.
    [[nodiscard]] bool save() const;
    //! The settings file's path.
    [[nodiscard]] static QString fileName();

    bool operator==(const RemoteSettings&) const = default;
};

} // namespace announcer
