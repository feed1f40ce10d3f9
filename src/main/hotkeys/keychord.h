// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QString>

#include <cstdint>
#include <optional>

namespace announcer {

//! A key with its modifiers as a global grab takes it: an X keysym and the
//! modifier mask of X11's core protocol (Shift, Control, Mod1 for Alt, Mod4
//! for the logo key).
struct KeyChord {
    std::uint32_t keysym{0};
    std::uint16_t modifiers{0};

    static constexpr std::uint16_t ShiftMask = 1 << 0;
    static constexpr std::uint16_t LockMask = 1 << 1;
    static constexpr std::uint16_t ControlMask = 1 << 2;
    static constexpr std::uint16_t Mod1Mask = 1 << 3;
    static constexpr std::uint16_t Mod4Mask = 1 << 6;

    //! The chord of a one-key sequence; nothing for an empty sequence, one of
    //! several keys, or a key with no keysym here.
    [[nodiscard]] static std::optional<KeyChord> fromSequence(const QKeySequence& sequence);
    //! The XDG shortcut text a desktop portal takes as a preferred trigger
    //! ("CTRL+ALT+s"); empty when there is none.
    [[nodiscard]] static QString portalTrigger(const QKeySequence& sequence);

    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

} // namespace announcer
