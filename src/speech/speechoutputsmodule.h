// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace announcer {

class ISpeechOutputs;

//! The speech output module (announcer-speech): a library loaded at run time
//! that holds the speech layer's outputs (the speakers, the wave files), so
//! that the program links no sound, resampling or sound file library.
namespace SpeechOutputsModule {

#ifdef Q_OS_WIN
inline constexpr char16_t FileName[] = u"announcer-speech.dll";
#else
inline constexpr char16_t FileName[] = u"announcer-speech.so";
#endif

//! The module's one entry point: the process's speech outputs, made on the
//! first call. They live until the process ends.
using Factory = ISpeechOutputs* (*)();
inline constexpr char FactoryName[] = "announcerSpeechOutputs";

} // namespace SpeechOutputsModule

} // namespace announcer
