// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace announcer {

//! The application icon, a white loudspeaker with sound waves on a rounded
//! blue square (announcer.svg), drawn at size by size pixels. The build draws
//! the program's own copies (built into it as PNG, so that it starts without
//! an SVG renderer) and the desktop's copies (installed with the program)
//! with it.
[[nodiscard]] QImage renderAppIcon(int size);

} // namespace announcer
