// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoplog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcDesktop, "announcer.desktop", QtWarningMsg)

} // namespace announcer
