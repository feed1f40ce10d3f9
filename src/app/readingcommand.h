// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace announcer {

//! "announcer --reading TEXT": prints on one line what the voices will say
//! for TEXT (see ReadingFrontEnd::displayLine), with the data folder's user
//! lexicon, and ends. Needs no display and no running copy. Nothing when the
//! arguments ask for something else; else the program's exit code.
[[nodiscard]] std::optional<int> readingCommand(int argc, char** argv);

} // namespace announcer
