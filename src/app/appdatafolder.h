// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {

//! The data folder of the program, for the commands that do not start it.
namespace AppDataFolder {

//! The data folder the program would use (see DataFolder::choose), without
//! seeding a new one; needs a QCoreApplication.
[[nodiscard]] QString find();

} // namespace AppDataFolder

} // namespace announcer
