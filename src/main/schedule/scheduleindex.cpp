// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduleindex.h"

#include "schedulerule.h"

#include <QHash>
#include <QStringList>

namespace announcer {

namespace {

void refresh(std::unique_ptr<IniSectionIndex>& index, const QString& fileName) {
    if (fileName.isEmpty()) {
        index.reset();
        return;
    }
    if (!index || index->FileName() != fileName)
        index = std::make_unique<IniSectionIndex>(fileName);
    index->Refresh();
}

} // namespace

void ScheduleIndex::Refresh(const QString& scheduleFile, const QString& rulesFile) {
    refresh(m_schedule, scheduleFile);
    refresh(m_rules, rulesFile);
}

QList<ScheduleEntry> ScheduleIndex::EntriesAt(const QString& timeText, const QDate& date) {
    QList<ScheduleEntry> entries;
    QStringList keys;
    QStringList values;
    if (!m_schedule || !m_schedule->ReadSectionValues(timeText, keys, values))
        return entries;
    QStringList ruleKeys;
    QStringList ruleTexts;
    if (m_rules)
        m_rules->ReadSectionValues(timeText, ruleKeys, ruleTexts);
    // Stamps compare without regard to case.
    QHash<QString, qsizetype> ruleOf;
    for (qsizetype r = 0; r < ruleKeys.size(); ++r)
        ruleOf.insert(ruleKeys[r].toCaseFolded(), r);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qsizetype r = ruleOf.isEmpty() ? -1 : ruleOf.value(keys[i].toCaseFolded(), -1);
        const ScheduleRule rule = r < 0 ? ScheduleRule{} : ScheduleRule::FromText(ruleTexts[r]);
        if (rule.PlaysOn(date))
            entries.append(ScheduleEntry::Make(timeText, values[i], keys[i]));
    }
    return entries;
}

} // namespace announcer
