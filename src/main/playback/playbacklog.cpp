#include "playbacklog.h"

Q_LOGGING_CATEGORY(lcPlayback, "announcer.playback", QtWarningMsg)
