// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QObject;

namespace announcer::StartupTimeline {

//! Logs a start-up milestone under announcer.startup (silent by default;
//! shown with QT_LOGGING_RULES="announcer.startup.debug=true"), with the
//! milliseconds since the program's own code began to run (after the
//! dynamic loader) and since the previous milestone.
void mark(const char* what);
//! Marks "first paint" when window first paints itself (while the log is on).
void markFirstPaint(QObject* window);

} // namespace announcer::StartupTimeline
