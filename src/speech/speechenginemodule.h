// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace announcer {

class ISpeechSynthesizer;

//! A speech engine module (announcer-espeak, the engine over espeak-ng): a
//! library loaded at run time that holds an engine of the speech layer, so
//! that the program links no engine's library. Another engine is another
//! module with the same entry point, named in the loader's list.
namespace SpeechEngineModule {

#ifdef Q_OS_WIN
inline constexpr char16_t FileName[] = u"announcer-espeak.dll";
#else
inline constexpr char16_t FileName[] = u"announcer-espeak.so";
#endif

//! The module's one entry point: the process's engine, not started yet (the
//! speech layer starts it on its render thread). It lives until the process
//! ends.
using Factory = ISpeechSynthesizer* (*)();
inline constexpr char FactoryName[] = "announcerSpeechEngine";

} // namespace SpeechEngineModule

} // namespace announcer
