// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {
class IMediaEngine;
} // namespace announcer

//! Plays the file at path in the player, in place of whatever it held, through
//! the player's automation interface (the engine under the player control).
//! When no regular file exists there (missing, a folder, a web address, a
//! FIFO, a device) it returns at once, opens nothing and changes nothing.
//! Otherwise: close, URL := path, controls.play. An error of the player
//! abandons the rest (no play after a failed close).
//! Never waits for playback and never moves the keyboard focus.
void PlayFile(announcer::IMediaEngine& player, const QString& path);
