// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace announcer {

//! The log of the ways in from outside the window: requests refused at their
//! edge and why, the session bus and the hotkeys that could not be had. Every
//! failure that is swallowed leaves a line here, at info level; silent by
//! default, shown with QT_LOGGING_RULES="announcer.commands.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcCommands)

} // namespace announcer
