/*
 * Defines the speech log category, with warnings as its default threshold.
 */
#include "speechlog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcSpeech, "announcer.speech", QtWarningMsg)

} // namespace announcer
