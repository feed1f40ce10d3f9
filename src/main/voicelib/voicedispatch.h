// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop.h"

#include <QString>

#include <functional>

struct VoiceItem;

namespace announcer {

//! What a double-click on an entry of the voice list does: a clip (".wav",
//! ".wma", ".mp3", ".flac", ".ogg", ".opus" in any case) is played through playFile; anything else
//! is handed to the desktop by RunFile. The result of the hand-over is ignored; without a desktop
//! (nullptr) nothing is handed over.
void dispatchVoiceItem(const VoiceItem& item, const std::function<void(const QString&)>& playFile,
                       IDesktop* desktop);

} // namespace announcer

//! Hands target, parameters and workingFolder to the desktop: a ".bat" target
//! (its extension lower-cased in the letters A to Z only) starts minimised,
//! anything else in its own default state. True when the desktop accepted it.
bool RunFile(announcer::IDesktop& desktop, const QString& target, const QString& parameters,
             const QString& workingFolder);
