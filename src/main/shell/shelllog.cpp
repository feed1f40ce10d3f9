// SPDX-License-Identifier: GPL-3.0-or-later
#include "shelllog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcShell, "announcer.shell", QtWarningMsg)

} // namespace announcer
