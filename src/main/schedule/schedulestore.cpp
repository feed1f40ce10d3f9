#include "schedulestore.h"

#include "inifile.h"
#include "tschedulerules.h"

#include <QStringList>

namespace announcer {

namespace ScheduleStore {

namespace {

//! The keys and values of the section named timeText (without regard to
//! case), in file order; false when there is no such section.
bool ReadSecond(const TIniFile& ini, const QString& timeText, QStringList& keys,
                QStringList& values) {
    QStringList sections;
    ini.ReadSections(sections);
    if (!sections.contains(timeText, Qt::CaseInsensitive))
        return false;
    ini.ReadSectionValues(timeText, keys, values);
    return true;
}

} // namespace

QList<ScheduleEntry> ReadEntries(const TIniFile& ini, TIniFile::ReadState* state) {
    QList<ScheduleEntry> entries;
    for (const TIniFile::Section& section : ini.ReadAll(state)) {
        for (qsizetype i = 0; i < section.keys.size(); ++i)
            entries.append(ScheduleEntry::Make(section.name, section.values[i], section.keys[i]));
    }
    return entries;
}

void PlaySection(const TIniFile& ini, const QString& timeText,
                 const std::function<void(const QString& path)>& playFile) {
    QStringList keys;
    QStringList values;
    if (!ReadSecond(ini, timeText, keys, values))
        return;
    for (const QString& value : values)
        playFile(value);
}

void PlaySection(const TIniFile& ini, const TScheduleRules* rules, const QString& timeText,
                 const QDate& date, const std::function<void(const ScheduleEntry& entry)>& play) {
    QStringList keys;
    QStringList values;
    if (!ReadSecond(ini, timeText, keys, values))
        return;
    const QHash<QString, ScheduleRule> ruleOf =
        rules ? rules->ReadAll() : QHash<QString, ScheduleRule>();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (!ruleOf.value(TScheduleRules::Key(timeText, keys[i])).PlaysOn(date))
            continue;
        play(ScheduleEntry::Make(timeText, values[i], keys[i]));
    }
}

namespace {

bool hasKey(const TIniFile& ini, const QString& section, const QString& key) {
    QStringList keys;
    ini.ReadSection(section, keys);
    return keys.contains(key, Qt::CaseInsensitive);
}

} // namespace

void DeleteKeyChecked(TIniFile& ini, const QString& section, const QString& key) {
    constexpr int MaxRounds = 16;
    for (int round = 0; round < MaxRounds && hasKey(ini, section, key); ++round)
        ini.DeleteKey(section, key);
    if (hasKey(ini, section, key))
        throw ini.WriteError();
}

} // namespace ScheduleStore

} // namespace announcer
