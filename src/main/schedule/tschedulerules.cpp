/*
 * Keeps the rules of schedule entries in an ini file, with the entry's time as the section and its
 * stamp as the key. The default rule is stored as a missing key, so lookups fall back to it and
 * Put deletes for it. The class holds no rules between calls; each call goes to the file. Put
 * reports a failure, while Remove and Sweep let it pass, since a leftover rule has no entry to act
 * on.
 */
#include "tschedulerules.h"

#include "schedulelog.h"
#include "schedulestore.h"

#include <QFileInfo>
#include <QSet>

namespace announcer {

TScheduleRules::TScheduleRules(QString fileName)
    : m_ini{std::move(fileName)} {}

ScheduleRule TScheduleRules::Rule(const QString& time, const QString& stamp) const {
    QStringList keys;
    QStringList values;
    m_ini.ReadSectionValues(time, keys, values);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i].compare(stamp, Qt::CaseInsensitive) == 0)
            return ScheduleRule::FromText(values[i]);
    }
    return {};
}

QHash<QString, ScheduleRule> TScheduleRules::ReadAll() const {
    QHash<QString, ScheduleRule> rules;
    for (const TIniFile::Section& section : m_ini.ReadAll()) {
        for (qsizetype i = 0; i < section.keys.size(); ++i)
            rules.insert(Key(section.name, section.keys[i]),
                         ScheduleRule::FromText(section.values[i]));
    }
    return rules;
}

QString TScheduleRules::Key(const QString& time, const QString& stamp) {
    // The line break keeps the two names apart: "1" with "23" and "12" with "3" give different
    // keys.
    return time.toCaseFolded() + u'\n' + stamp.toCaseFolded();
}

void TScheduleRules::Put(const QString& time, const QString& stamp, const ScheduleRule& rule) {
    // The removal is checked because an old rule left in the file would go on deciding when the
    // entry plays.
    if (rule.IsDefault()) {
        // Nothing to remove from a file that is not there: no file is made for it.
        if (QFileInfo::exists(m_ini.FileName()))
            ScheduleStore::DeleteKeyChecked(m_ini, time, stamp);
        return;
    }
    m_ini.WriteString(time, stamp, rule.ToText());
}

void TScheduleRules::Remove(const QString& time, const QString& stamp) {
    if (!QFileInfo::exists(m_ini.FileName()))
        return;
    m_ini.DeleteKey(time, stamp);
}

void TScheduleRules::Sweep(const QList<ScheduleEntry>& entries) {
    if (!QFileInfo::exists(m_ini.FileName()))
        return;
    // Built with Key, like the test below, so an entry spelt in another case still protects its
    // rule.
    QSet<QString> live;
    for (const ScheduleEntry& entry : entries)
        live.insert(Key(entry.Time, entry.Stamp));
    for (const TIniFile::Section& section : m_ini.ReadAll()) {
        for (const QString& key : section.keys) {
            if (live.contains(Key(section.name, key)))
                continue;
            qCInfo(lcSchedule).noquote()
                << "Removing the rule of an entry that is no longer in the "
                   "schedule:"
                << section.name << key;
            // After a failed delete the loop goes on; the next Sweep finds the rule again.
            m_ini.DeleteKey(section.name, key);
        }
    }
}

} // namespace announcer
