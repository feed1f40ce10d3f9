#include "desktoplog.h"

Q_LOGGING_CATEGORY(lcDesktop, "announcer.desktop", QtWarningMsg)
