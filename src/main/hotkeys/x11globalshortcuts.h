// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "iglobalshortcuts.h"
#include "keychord.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace announcer {

//! Global keys on an X server: each key is grabbed on the root window of a
//! connection of its own (as XGrabKey does), with and without Caps Lock and
//! Num Lock, so it comes whatever the lock keys say. A key another client
//! has grabbed is refused by the server (BadAccess) and reported as held
//! elsewhere. A key held down repeats without playing again.
class X11GlobalShortcuts final : public IGlobalShortcuts {
    Q_OBJECT
public:
    //! display: the X display's name; empty: DISPLAY's.
    explicit X11GlobalShortcuts(const QByteArray& display = {}, QObject* parent = nullptr);
    ~X11GlobalShortcuts() override;

    [[nodiscard]] bool isAvailable() const override;
    [[nodiscard]] QString description() const override;
    QList<Grab> setKeys(const QList<Shortcut>& keys) override;

private:
    struct Connection;
    struct Key {
        KeyChord chord;
        std::vector<std::uint8_t> keycodes;
        Grab grab{Grab::NotAKey};
    };

    void readEvents();
    void ungrabAll();
    [[nodiscard]] Grab grab(Key& key);
    [[nodiscard]] QList<Grab> grabAll();
    [[nodiscard]] std::uint16_t numLockMask() const;

    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QList<Shortcut> m_shortcuts;
    std::vector<Key> m_keys;
    //! The modifier bit Num Lock sets on this keyboard (usually Mod2).
    std::uint16_t m_numLock{0};
    //! The last key released, to tell a key held down (released and pressed
    //! again at the same moment) from a new press.
    std::uint8_t m_releasedKey{0};
    std::uint32_t m_releasedAt{0};
};

} // namespace announcer
