// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedulelog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcSchedule, "announcer.schedule", QtWarningMsg)

} // namespace announcer
