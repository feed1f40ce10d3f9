// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commandresult.h"

#include <QString>

namespace announcer {

//! The sizes a request from outside the window may have, checked at each
//! way in before anything else looks at it.
namespace CommandLimits {

//! Characters (code points) of a text to speak: about three minutes of
//! speech, far more than an announcement needs.
inline constexpr qsizetype MaxText = 2000;
//! Characters of a caption, a group's name or a "GROUP/CAPTION".
inline constexpr qsizetype MaxName = 1024;
//! Bytes of a path in the file system's encoding (Linux's PATH_MAX).
inline constexpr qsizetype MaxPath = 4096;

//! Done, TextEmpty (nothing but spaces) or TextTooLong.
[[nodiscard]] CommandResult checkText(const QString& text);
//! Done or BadRequest naming what.
[[nodiscard]] CommandResult checkName(const QString& name, const QString& what);
//! Done, or BadRequest for a path that is not absolute, too long or holds a NUL.
[[nodiscard]] CommandResult checkPath(const QString& path);

} // namespace CommandLimits

} // namespace announcer
