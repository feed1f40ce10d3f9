#pragma once

#include <QIcon>

namespace announcer {

//! The application icon: a white loudspeaker with sound waves on a rounded
//! blue square, drawn at the sizes the window, taskbar and tray ask for.
[[nodiscard]] QIcon MakeAppIcon();

} // namespace announcer
