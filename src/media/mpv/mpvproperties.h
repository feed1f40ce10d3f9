// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace announcer {

//! Names of the mpv properties and commands the engine uses, in one place.
namespace MpvProperty {

inline constexpr char Pause[] = "pause";
inline constexpr char TimePos[] = "time-pos";
inline constexpr char Duration[] = "duration";
inline constexpr char Volume[] = "volume";
inline constexpr char Mute[] = "mute";
inline constexpr char IdleActive[] = "idle-active";
inline constexpr char EofReached[] = "eof-reached";
inline constexpr char Path[] = "path";
inline constexpr char Vid[] = "vid";
inline constexpr char Aid[] = "aid";
inline constexpr char CurrentAo[] = "current-ao";
inline constexpr char Vo[] = "vo";
inline constexpr char AudioDevice[] = "audio-device";
inline constexpr char AudioDeviceList[] = "audio-device-list";

} // namespace MpvProperty

namespace MpvCommand {

inline constexpr char LoadFile[] = "loadfile";
inline constexpr char Replace[] = "replace";
inline constexpr char Stop[] = "stop";
inline constexpr char Seek[] = "seek";
inline constexpr char Absolute[] = "absolute";

} // namespace MpvCommand

} // namespace announcer
