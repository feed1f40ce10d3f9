// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QSettings;

namespace announcer {

//! The global hotkeys the user set, kept across starts in the user's
//! settings ("announcer/announcer.ini" under the user's configuration folder,
//! group "hotkeys"). Off until the user turns them on; the key that stops
//! all sound is Ctrl+Alt+S unless the user chose another (or none).
struct HotkeySettings {
    //! A key that plays an entry of the catalogue, named by group and caption.
    struct EntryKey {
        QString group;
        QString caption;
        QKeySequence key;
        friend bool operator==(const EntryKey&, const EntryKey&) = default;
    };

    bool enabled{false};
    QKeySequence stopAll{Qt::CTRL | Qt::ALT | Qt::Key_S};
    QList<EntryKey> entries;

    [[nodiscard]] static HotkeySettings load();
    void save() const;
    //! The same in settings (tests give their own).
    [[nodiscard]] static HotkeySettings load(QSettings& settings);
    void save(QSettings& settings) const;

    friend bool operator==(const HotkeySettings&, const HotkeySettings&) = default;
};

} // namespace announcer
