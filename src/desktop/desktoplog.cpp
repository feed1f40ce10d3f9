/*
 * Defines the desktop log category, enabled by default from warnings upwards.
 */
#include "desktoplog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcDesktop, "announcer.desktop", QtWarningMsg)

} // namespace announcer
