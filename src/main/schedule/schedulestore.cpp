#include "schedulestore.h"

#include "inifile.h"

#include <QStringList>

namespace announcer {

namespace ScheduleStore {

QList<ScheduleEntry> ReadEntries(const TIniFile& ini) {
    QList<ScheduleEntry> entries;
    for (const TIniFile::Section& section : ini.ReadAll()) {
        for (qsizetype i = 0; i < section.keys.size(); ++i)
            entries.append(ScheduleEntry::Make(section.name, section.values[i], section.keys[i]));
    }
    return entries;
}

void PlaySection(const TIniFile& ini, const QString& timeText,
                 const std::function<void(const QString& path)>& playFile) {
    QStringList sections;
    ini.ReadSections(sections);
    if (!sections.contains(timeText, Qt::CaseInsensitive))
        return;
    QStringList keys;
    QStringList values;
    ini.ReadSectionValues(timeText, keys, values);
    for (const QString& value : values)
        playFile(value);
}

} // namespace ScheduleStore

} // namespace announcer
