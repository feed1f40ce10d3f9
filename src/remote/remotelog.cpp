// SPDX-License-Identifier: GPL-3.0-or-later
#include "remotelog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcRemote, "announcer.remote", QtWarningMsg)

} // namespace announcer
