#include "speechlog.h"

Q_LOGGING_CATEGORY(lcSpeech, "announcer.speech", QtWarningMsg)
