#pragma once

#include <QIcon>
#include <QImage>

namespace announcer {

//! The application icon: a white loudspeaker with sound waves on a rounded
//! blue square (announcer.svg, built into the program), drawn at the sizes the
//! window, taskbar and tray ask for.
[[nodiscard]] QIcon MakeAppIcon();

//! The application icon drawn at size by size pixels; the desktop's copies
//! of the icon (the PNGs installed with the program) are made with it.
[[nodiscard]] QImage renderAppIcon(int size);

} // namespace announcer
