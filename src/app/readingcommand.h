// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {

//! "announcer --reading TEXT": prints on one line what the voices will say
//! for text (see ReadingFrontEnd::displayLine), with the data folder's user
//! lexicon. Needs no display and no running copy. The program's exit code.
[[nodiscard]] int readingCommand(int argc, char** argv, const QString& text);

} // namespace announcer
