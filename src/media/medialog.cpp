#include "medialog.h"

Q_LOGGING_CATEGORY(lcMedia, "announcer.media", QtWarningMsg)
