// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mediaengine.h"

namespace announcer {

//! A media engine that plays only some files (the sound files a sound file
//! library decodes) on some outputs, and says so before it takes a file:
//! the media router gives it the files it can play and the rest to the full
//! media engine.
class ISoundFileEngine : public IMediaEngine {
    Q_OBJECT
public:
    using IMediaEngine::IMediaEngine;

    //! Opens path as Open() does when the engine can play it, and returns
    //! true; otherwise returns false and leaves what was open as it was.
    virtual bool tryOpen(const QString& path) = 0;
    //! True when the engine can play on the named output (the full engine's
    //! name of it, "auto" for the system's default).
    [[nodiscard]] virtual bool playsOn(const QString& device) const = 0;
};

} // namespace announcer
