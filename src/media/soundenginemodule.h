// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {

class ISoundFileEngine;

//! The sound file engine module (announcer-sound): a library loaded at run
//! time that plays sound files on the sound server (or, without one, on an
//! ALSA device) without the full media engine's libraries.
namespace SoundEngineModule {

#ifdef Q_OS_WIN
inline constexpr char16_t FileName[] = u"announcer-sound.dll";
#else
inline constexpr char16_t FileName[] = u"announcer-sound.so";
#endif

//! The module's one entry point: makes an engine, owned by the caller, on the
//! calling thread (any thread: it connects to the sound server, which may
//! take a while; the caller moves it to the GUI thread before use). nullptr,
//! with *error saying why, when there is neither a sound server nor an ALSA
//! device to play on.
using Factory = ISoundFileEngine* (*)(QString* error);
inline constexpr char FactoryName[] = "announcerCreateSoundEngine";

} // namespace SoundEngineModule

} // namespace announcer
