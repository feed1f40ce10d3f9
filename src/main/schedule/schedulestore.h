// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "inifile.h"
#include "scheduleentry.h"

#include <QList>
#include <QString>

namespace announcer {

//! Reading and checked deleting of the schedule file; nothing is cached.
namespace ScheduleStore {

//! Every entry of the file in file order: section by section as they stand in
//! the file, key by key within a section. Sections without keys give nothing;
//! nothing is validated. An absent file gives an empty list (and stays absent),
//! and so does one that cannot be read; state, when given, says which.
[[nodiscard]] QList<ScheduleEntry> readEntries(const TIniFile& ini,
                                               TIniFile::ReadState* state = nullptr);

//! Removes every line of the key (a hand-written file may repeat one) and
//! reads the file again: throws EIniFileException naming the file when the
//! key is still there (DeleteKey itself passes failures silently).
void deleteKeyChecked(TIniFile& ini, const QString& section, const QString& key);

} // namespace ScheduleStore

} // namespace announcer
