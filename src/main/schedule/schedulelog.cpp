#include "schedulelog.h"

Q_LOGGING_CATEGORY(lcSchedule, "announcer.schedule", QtWarningMsg)
