// SPDX-License-Identifier: GPL-3.0-or-later
#include "corelog.h"

namespace announcer {

// The QtWarningMsg threshold drops info lines unless a rule enables them.
Q_LOGGING_CATEGORY(lcCore, "announcer.core", QtWarningMsg)

} // namespace announcer
