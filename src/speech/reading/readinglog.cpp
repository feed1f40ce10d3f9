// SPDX-License-Identifier: GPL-3.0-or-later
#include "readinglog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcReading, "announcer.reading", QtWarningMsg)

} // namespace announcer
