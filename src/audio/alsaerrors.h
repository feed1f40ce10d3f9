// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audiolog.h"

namespace announcer {

//! ALSA writes its own errors (a machine without a sound card gets three
//! lines about an unknown default device) to standard error; from the first
//! call on they go to the first log given here instead (at debug level),
//! beside the line that says what failed.
void routeAlsaErrors(const AudioLog& log);

} // namespace announcer
