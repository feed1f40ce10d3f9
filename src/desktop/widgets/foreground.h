// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace announcer {

//! Bringing a window back to the user.
namespace Foreground {

//! Shows window as it was (normal or maximised, out of the minimised state),
//! raised and active, and then every modal box it waits on (a box over a
//! dialog over the window, each possibly minimised with it by the window
//! manager) in front of it, the last one opened active: a window that waits
//! on a box that stayed hidden would answer no click and no key. From the
//! first call on, a window activated while it waits on a box (the window
//! manager's choice once a box over a dialog has closed) hands the focus on
//! to the last box opened over it.
void bring(QWidget& window);

} // namespace Foreground

} // namespace announcer
