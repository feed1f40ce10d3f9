// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace announcer {

class ISpeechEngine;

//! The speech engine module (announcer-espeak): a library loaded at run time
//! that holds the engine over espeak-ng and its audio output, so that the
//! program links neither.
namespace SpeechEngineModule {

#ifdef Q_OS_WIN
inline constexpr char16_t FileName[] = u"announcer-espeak.dll";
#else
inline constexpr char16_t FileName[] = u"announcer-espeak.so";
#endif

//! The module's one entry point: the process's speech engine, started on the
//! first call (which waits until espeak-ng is initialised; call it off the
//! GUI thread). It lives until the process ends. A failed start shows in
//! ISpeechEngine::Require().
using Factory = ISpeechEngine* (*)();
inline constexpr char FactoryName[] = "announcerSpeechEngine";

} // namespace SpeechEngineModule

} // namespace announcer
