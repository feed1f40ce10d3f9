// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop.h"
#include "dialogs.h"
#include "iclocktimer.h"
#include "ispeechengine.h"
#include "itimesource.h"
#include "mediaengine.h"

#include <QString>

#include <memory>

namespace announcer {

//! Everything the main window takes from outside. app/main.cpp builds the real
//! parts; tests pass fakes or real ones as they need. Every part is required:
//! the window refuses a set with a part left out.
struct TFrmMainParts {
    //! The program folder with its trailing separator; FormCreate makes it ExePath.
    QString exePath;
    std::shared_ptr<IDesktop> desktop;
    std::shared_ptr<IDialogs> dialogs;
    //! The player's engine; the player control takes it over.
    std::unique_ptr<IMediaEngine> mediaEngine;
    //! Gives the speech engine when the speech tab first needs it.
    SpeechEngineLoader speechEngine;
    //! "Now" for the schedule clock, the time picker and the editor's stamps.
    std::shared_ptr<ITimeSource> timeSource;
    //! The schedule clock's timer; the clock takes it over.
    std::unique_ptr<IClockTimer> clockTimer;

    //! The name of the first part left out, or nullptr when every part is there.
    [[nodiscard]] const char* Missing() const noexcept {
        if (exePath.isEmpty())
            return "exePath";
        if (!desktop)
            return "desktop";
        if (!dialogs)
            return "dialogs";
        if (!mediaEngine)
            return "mediaEngine";
        if (!speechEngine)
            return "speechEngine";
        if (!timeSource)
            return "timeSource";
        if (!clockTimer)
            return "clockTimer";
        return nullptr;
    }
};

} // namespace announcer
