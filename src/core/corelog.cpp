#include "corelog.h"

Q_LOGGING_CATEGORY(lcCore, "announcer.core", QtWarningMsg)
