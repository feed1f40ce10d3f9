// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariantMap>

namespace announcer {

//! What the program, or a test, tells the engines it has loaded. The loader
//! reads only where sound files go; the full media engine's settings reach
//! its module as they are, and only the module reads them.
struct EngineOptions {
    //! Sound files play on the sound file engine (its module is loaded);
    //! false leaves every file to the full media engine, as a test does that
    //! reads back what the full engine wrote.
    bool soundFiles{true};
    //! The full media engine's settings, in its module's terms; empty for
    //! the program's own.
    QVariantMap media;
};

} // namespace announcer
