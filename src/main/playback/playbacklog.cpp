/*
 * Defines the playback log category, with messages below warning level off by default.
 */
#include "playbacklog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcPlayback, "announcer.playback", QtWarningMsg)

} // namespace announcer
