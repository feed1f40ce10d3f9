// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace announcer {

//! The log of the reading front end: a lexicon file that is missing or bad,
//! and each line of the user's "reading.ini" that was skipped, with why.
//! Silent by default, shown with QT_LOGGING_RULES="announcer.reading.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcReading)

} // namespace announcer
