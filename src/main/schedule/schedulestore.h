#pragma once

#include "inifile.h"
#include "scheduleentry.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace announcer {

class TScheduleRules;

//! Reading the schedule file. Both functions only read; nothing is cached.
namespace ScheduleStore {

//! Every entry of the file in file order: section by section as they stand in
//! the file, key by key within a section. Sections without keys give nothing;
//! nothing is validated. An absent file gives an empty list (and stays absent),
//! and so does one that cannot be read; state, when given, says which.
[[nodiscard]] QList<ScheduleEntry> ReadEntries(const TIniFile& ini,
                                               TIniFile::ReadState* state = nullptr);

//! Plays one second of the schedule: looks for a section whose name equals
//! timeText without regard to case and calls playFile with the value of each
//! of its keys, in file order. An exception from playFile ends the call; the
//! remaining keys are not played.
void PlaySection(const TIniFile& ini, const QString& timeText,
                 const std::function<void(const QString& path)>& playFile);

//! PlaySection for one date, honouring the entries' rules: calls play with
//! each entry of the section whose rule plays on date, in file order. The
//! rules are read only when the section exists; without rules (nullptr)
//! every entry plays. An exception from play ends the call.
void PlaySection(const TIniFile& ini, const TScheduleRules* rules, const QString& timeText,
                 const QDate& date, const std::function<void(const ScheduleEntry& entry)>& play);

//! Removes every line of the key (a hand-written file may repeat one) and
//! reads the file again: throws EIniFileException naming the file when the
//! key is still there (DeleteKey itself passes failures silently).
void DeleteKeyChecked(TIniFile& ini, const QString& section, const QString& key);

} // namespace ScheduleStore

} // namespace announcer
