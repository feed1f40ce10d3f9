// SPDX-License-Identifier: GPL-3.0-or-later
#include "medialog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcMedia, "announcer.media", QtWarningMsg)

} // namespace announcer
