// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop.h"
#include "ispeechengine.h"
#include "itimesource.h"
#include "mediaengine.h"

#include <QString>

#include <memory>

namespace announcer {

//! Everything the application core takes from outside. The program entry
//! builds the real parts; tests pass fakes or real ones as they need. Every
//! part is required: the core refuses a set with a part left out.
struct AnnounceCoreParts {
    //! The program folder with its trailing separator (the window's ExePath).
    QString exePath;
    //! Where entries that are not clips are handed over.
    std::shared_ptr<IDesktop> desktop;
    //! What plays every file; the core holds it for its whole life.
    std::unique_ptr<IMediaEngine> mediaEngine;
    //! Gives the speech engine when a preview or a save first needs it.
    SpeechEngineLoader speechEngine;
    //! "Now", for the play log.
    std::shared_ptr<ITimeSource> timeSource;

    //! The name of the first part left out, or nullptr when every part is there.
    [[nodiscard]] const char* missing() const noexcept {
        if (exePath.isEmpty())
            return "exePath";
        if (!desktop)
            return "desktop";
        if (!mediaEngine)
            return "mediaEngine";
        if (!speechEngine)
            return "speechEngine";
        if (!timeSource)
            return "timeSource";
        return nullptr;
    }
};

} // namespace announcer
