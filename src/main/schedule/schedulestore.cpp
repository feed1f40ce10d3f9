#include "schedulestore.h"

#include "inifile.h"

#include <QStringList>

namespace ScheduleStore {

QList<ScheduleEntry> ReadEntries(const TIniFile& ini) {
    QList<ScheduleEntry> entries;
    QStringList sections;
    QStringList keys;
    ini.ReadSections(sections);
    for (const QString& section : sections) {
        ini.ReadSection(section, keys);
        for (const QString& key : keys)
            entries.append(ScheduleEntry::Make(section, ini.ReadString(section, key, {}), key));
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
    ini.ReadSection(timeText, keys);
    for (const QString& key : keys)
        playFile(ini.ReadString(timeText, key, {}));
}

} // namespace ScheduleStore
