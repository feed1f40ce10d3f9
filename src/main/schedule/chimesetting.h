// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "schedulerule.h"

#include <QString>

namespace announcer {

//! The chime that can play before scheduled entries (提示音): a sound file,
//! before every entry or only before those whose rule asks for it; off
//! unless the user turned it on. Kept in the user's settings (UserSettings,
//! keys "chime/on", "chime/file", "chime/forAll").
struct ChimeSetting {
    bool on{false};
    QString file;
    bool forAll{false};

    //! The chime's file before an entry of that rule; empty when none plays.
    [[nodiscard]] QString chimeFor(const ScheduleRule& rule) const {
        return on && !file.isEmpty() && (forAll || rule.chime) ? file : QString();
    }
    //! A chime is chosen and on.
    [[nodiscard]] bool available() const { return on && !file.isEmpty(); }

    [[nodiscard]] static ChimeSetting load();
    //! Throws Exception when the settings cannot be written.
    void save() const;

    friend bool operator==(const ChimeSetting&, const ChimeSetting&) = default;
};

} // namespace announcer
