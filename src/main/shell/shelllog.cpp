/*
 * Defines the shell's log category, which by default shows warnings and above.
 */
#include "shelllog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcShell, "announcer.shell", QtWarningMsg)

} // namespace announcer
