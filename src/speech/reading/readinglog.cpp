#include "readinglog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcReading, "announcer.reading", QtWarningMsg)

} // namespace announcer
