// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace announcer {

//! The log of the application shell (the one running copy per program folder). Every failure that
//! is swallowed leaves a line here, at info level; silent by default, shown with
//! QT_LOGGING_RULES="announcer.shell.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace announcer
