// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop.h"
#include "dialogs.h"
#include "iclocktimer.h"
#include "isoundrecorder.h"
#include "itimesource.h"

#include <memory>

namespace announcer {

class AnnounceCore;

//! Everything the main window takes from outside. app/main.cpp builds the real
//! parts; tests pass fakes or real ones as they need. Every part is required:
//! the window refuses a set with a part left out.
struct MainWindowParts {
    std::shared_ptr<IDesktop> desktop;
    std::shared_ptr<IDialogs> dialogs;
    //! The application core the window shows and drives: the catalogue, the
    //! media engine the player control shows, speech, the play log. Its
    //! program folder becomes the window's ExePath.
    std::shared_ptr<AnnounceCore> core;
    //! "Now" for the schedule clock, the time picker and the editor's stamps.
    std::shared_ptr<ITimeSource> timeSource;
    //! The schedule clock's timer; the clock takes it over.
    std::unique_ptr<IClockTimer> clockTimer;
    //! Makes the recorder of the recorder dialog, which the recorder button
    //! opens where no program named "sndrec32" is installed.
    SoundRecorderFactory soundRecorders;

    //! The name of the first part left out, or nullptr when every part is there.
    [[nodiscard]] const char* missing() const noexcept {
        if (!desktop)
            return "desktop";
        if (!dialogs)
            return "dialogs";
        if (!core)
            return "core";
        if (!timeSource)
            return "timeSource";
        if (!clockTimer)
            return "clockTimer";
        if (!soundRecorders)
            return "soundRecorders";
        return nullptr;
    }
};

} // namespace announcer
