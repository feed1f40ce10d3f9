// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {

class ISoundFileEngine;
class ISoundRecorder;

//! The sound file engine module (announcer-sound): a library loaded at run
//! time that plays sound files on the sound server (or, without one, on an
//! ALSA device) without the full media engine's libraries.
namespace SoundEngineModule {

#ifdef Q_OS_WIN
inline constexpr char16_t FileName[] = u"announcer-sound.dll";
#else
inline constexpr char16_t FileName[] = u"announcer-sound.so";
#endif

//! The module's entry point for the engine: makes one, owned by the caller, on the
//! calling thread (any thread; the caller moves it to the GUI thread before
//! use). The engine chooses its output for each media that finds none open,
//! so it is made whether or not a sound server or an ALSA device answers
//! now; nullptr, with *error saying why, only when it cannot be made.
using Factory = ISoundFileEngine* (*)(QString* error);
inline constexpr char FactoryName[] = "announcerCreateSoundEngine";

//! The module's second entry point: makes the recorder of the recorder
//! dialog, owned by the caller, on the GUI thread; nullptr, with *error
//! saying why, only when it cannot be made.
using RecorderFactory = ISoundRecorder* (*)(QString* error);
inline constexpr char RecorderFactoryName[] = "announcerCreateSoundRecorder";

} // namespace SoundEngineModule

} // namespace announcer
