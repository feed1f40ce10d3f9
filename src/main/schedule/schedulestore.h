#pragma once

#include "scheduleentry.h"

#include <QList>
#include <QString>

#include <functional>

class TIniFile;

namespace announcer {

//! Reading the schedule file. Both functions only read; nothing is cached.
namespace ScheduleStore {

//! Every entry of the file in file order: section by section as they stand in
//! the file, key by key within a section. Sections without keys give nothing;
//! nothing is validated. An absent file gives an empty list (and stays absent).
[[nodiscard]] QList<ScheduleEntry> ReadEntries(const TIniFile& ini);

//! Plays one second of the schedule: looks for a section whose name equals
//! timeText without regard to case and calls playFile with the value of each
//! of its keys, in file order. An exception from playFile ends the call; the
//! remaining keys are not played.
void PlaySection(const TIniFile& ini, const QString& timeText,
                 const std::function<void(const QString& path)>& playFile);

} // namespace ScheduleStore

} // namespace announcer
