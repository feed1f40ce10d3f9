// SPDX-License-Identifier: GPL-3.0-or-later
#include "voiceliblog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcVoiceLib, "announcer.voicelib", QtWarningMsg)

} // namespace announcer
