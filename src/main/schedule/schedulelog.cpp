/*
 * Defines the schedule's logging category; its info messages stay hidden by default.
 */
#include "schedulelog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcSchedule, "announcer.schedule", QtWarningMsg)

} // namespace announcer
