// SPDX-License-Identifier: GPL-3.0-or-later
#include "playbacklog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcPlayback, "announcer.playback", QtWarningMsg)

} // namespace announcer
