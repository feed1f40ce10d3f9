// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandslog.h"

namespace announcer {

Q_LOGGING_CATEGORY(lcCommands, "announcer.commands", QtWarningMsg)

} // namespace announcer
