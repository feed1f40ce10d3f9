/*
 * Gives the INI code's log category its single definition.
 */
#include "corelog.h"

namespace announcer {

// The QtWarningMsg threshold drops info lines unless a rule enables them.
Q_LOGGING_CATEGORY(lcCore, "announcer.core", QtWarningMsg)

} // namespace announcer
