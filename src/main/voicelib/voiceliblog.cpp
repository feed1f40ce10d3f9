#include "voiceliblog.h"

Q_LOGGING_CATEGORY(lcVoiceLib, "announcer.voicelib", QtWarningMsg)
