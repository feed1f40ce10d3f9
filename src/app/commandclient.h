// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commandrequest.h"

namespace announcer {

//! "announcer --play/--say/--stop": sends request to the copy running for
//! the data folder, says on standard error what went wrong, and gives the
//! exit code (CommandLine::ExitCode). Starts no copy; needs no display.
[[nodiscard]] int sendCommand(int argc, char** argv, const CommandRequest& request);

} // namespace announcer
