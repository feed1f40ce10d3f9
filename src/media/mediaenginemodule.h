// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariantMap>

namespace announcer {

class IMediaEngine;

//! The media engine module (announcer-mpv): a library loaded at run time
//! that makes the engine over libmpv, so that the program links no libmpv.
namespace MediaEngineModule {

#ifdef Q_OS_WIN
inline constexpr char16_t FileName[] = u"announcer-mpv.dll";
#else
inline constexpr char16_t FileName[] = u"announcer-mpv.so";
#endif

//! The module's one entry point: makes an engine with options (its own
//! settings, which only the module reads; empty: the program's own),
//! owned by the caller, on the calling thread, which must be the GUI thread.
//! nullptr, with *error saying why, when libmpv refuses to start.
using Factory = IMediaEngine* (*)(const QVariantMap& options, QString* error);
inline constexpr char FactoryName[] = "announcerCreateMediaEngine";

} // namespace MediaEngineModule

} // namespace announcer
