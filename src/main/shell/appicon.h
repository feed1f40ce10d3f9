// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace announcer {

//! The application icon (a white loudspeaker with sound waves on a rounded
//! blue square) at the sizes the window, taskbar and tray ask for: the
//! pictures drawn when the program was built and built into it.
[[nodiscard]] QIcon makeAppIcon();

//! The icon theme's "announcer" (installed with the program, or a theme's
//! own picture of it), so that a tray that takes icons by name draws it at
//! its own size, offered up to the largest size built into the program; a
//! null icon where the theme has none. The search reads the index of every
//! theme it passes (hicolor's has hundreds of sections): ask it once the
//! window has painted.
[[nodiscard]] QIcon makeThemeAppIcon();

} // namespace announcer
