#pragma once

#include "desktop.h"
#include "dialogs.h"
#include "iclocktimer.h"
#include "ispeechengine.h"
#include "itimesource.h"
#include "mediaengine.h"

#include <QString>

#include <memory>

//! The platform objects the main window works with. app/main.cpp builds the
//! real ones; tests pass fakes or real ones as they need.
struct TFrmMainParts {
    //! The program folder with its trailing separator; empty: the folder of
    //! the running program file.
    QString exePath;
    std::shared_ptr<IDesktop> desktop;
    std::shared_ptr<IDialogs> dialogs;
    std::unique_ptr<IMediaEngine> mediaEngine;
    //! Gives the speech engine when the speech tab first needs it.
    SpeechEngineLoader speechEngine;
    // Schedule
    //! "Now" for the schedule clock and the editor's stamps; null: the
    //! computer's clock.
    std::shared_ptr<ITimeSource> timeSource;
    //! The schedule clock's timer; null: a precise Qt timer.
    std::unique_ptr<IClockTimer> clockTimer;
};
