// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace announcer {

//! The log of playback (PlayFile). Every failure that is swallowed leaves a line here, at info
//! level; silent by default, shown with QT_LOGGING_RULES="announcer.playback.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcPlayback)

} // namespace announcer
