#pragma once

#include <QIcon>

namespace announcer {

//! The application icon (a white loudspeaker with sound waves on a rounded
//! blue square) at the sizes the window, taskbar and tray ask for. Its
//! pictures are drawn when the program is built and built into it.
[[nodiscard]] QIcon MakeAppIcon();

} // namespace announcer
