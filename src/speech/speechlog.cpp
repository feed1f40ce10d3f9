// SPDX-License-Identifier: GPL-3.0-or-later
#include "speechlog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcSpeech, "announcer.speech", QtWarningMsg)

} // namespace announcer
