// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speechenginemodule.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace announcer {

//! What the program, or a test, tells the engines it has loaded. The loader
//! reads where sound files go and which speech engines to load; the full
//! media engine's settings reach its module as they are, and only the
//! module reads them.
struct EngineOptions {
    //! Sound files play on the sound file engine (its module is loaded);
    //! false leaves every file to the full media engine, as a test does that
    //! reads back what the full engine wrote.
    bool soundFiles{true};
    //! The full media engine's settings, in its module's terms; empty for
    //! the program's own.
    QVariantMap media;
    //! The speech engines' module files, in the order they are asked for a
    //! language's voice; another engine is one more entry.
    QStringList speechModules{QString::fromUtf16(SpeechEngineModule::FileName)};
    //! The name of the speech engine to ask first (the user's setting;
    //! empty: the list's order).
    QString speechEngine;
};

} // namespace announcer
