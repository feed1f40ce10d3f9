#include "commandslog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcCommands, "announcer.commands", QtWarningMsg)

} // namespace announcer
