// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace announcer {

//! Chooses mpv's audio output from what the machine offers. Left to itself,
//! mpv tries every output it was built with, and the libraries of those that
//! are not there print their failures on standard error (PipeWire's missing
//! configuration, ALSA's missing cards, JACK's missing server) at every file.
namespace MpvAudioOutput {

//! mpv's "ao" list for this machine, in order of preference: "pulse" where a
//! PulseAudio server (or PipeWire's PulseAudio service) has its socket,
//! "pipewire" where PipeWire has its own, "alsa" where the kernel has a
//! playback device; "null" when there is none of them. A named output that
//! fails to open passes on to the next one. Away from Linux: empty, mpv's own
//! choice. The environment and the root folder ("/") are where it looks.
[[nodiscard]] QString pick(const QProcessEnvironment& environment,
                           const QString& root = QStringLiteral("/"));

} // namespace MpvAudioOutput

} // namespace announcer
