// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedulestore.h"

#include "inifile.h"

#include <QStringList>

namespace announcer {

namespace ScheduleStore {

// Reads schedule entries straight from the ini file and deletes keys with a check that they are
// gone. Nothing is kept between calls.
QList<ScheduleEntry> readEntries(const TIniFile& ini, TIniFile::ReadState* state) {
    QList<ScheduleEntry> entries;
    for (const TIniFile::Section& section : ini.readAll(state)) {
        for (qsizetype i = 0; i < section.keys.size(); ++i)
            entries.append(ScheduleEntry::make(section.name, section.values[i], section.keys[i]));
    }
    return entries;
}

namespace {

// Reads the section afresh on each call; a key that differs only in case counts as present.
bool hasKey(const TIniFile& ini, const QString& section, const QString& key) {
    QStringList keys;
    ini.ReadSection(section, keys);
    return keys.contains(key, Qt::CaseInsensitive);
}

} // namespace

void deleteKeyChecked(TIniFile& ini, const QString& section, const QString& key) {
    constexpr int MaxRounds = 16;
    // The bound ends the loop when a delete keeps failing; the check after it then throws.
    for (int round = 0; round < MaxRounds && hasKey(ini, section, key); ++round)
        ini.DeleteKey(section, key);
    if (hasKey(ini, section, key))
        throw ini.writeError();
}

} // namespace ScheduleStore

} // namespace announcer
