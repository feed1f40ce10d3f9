// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace announcer {

//! The log of the media engine. Every failure that is swallowed leaves a line here, at info level;
//! silent by default, shown with QT_LOGGING_RULES="announcer.media.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcMedia)

} // namespace announcer
