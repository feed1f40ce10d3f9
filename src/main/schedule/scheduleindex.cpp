// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduleindex.h"

#include "exceptiondayfile.h"
#include "schedulerule.h"

#include <QHash>
#include <QStringList>

namespace announcer {

namespace {

//! True when the file was indexed afresh.
bool refresh(std::unique_ptr<IniSectionIndex>& index, const QString& fileName) {
    if (fileName.isEmpty()) {
        const bool had = index != nullptr;
        index.reset();
        return had;
    }
    const bool renamed = !index || index->FileName() != fileName;
    if (renamed)
        index = std::make_unique<IniSectionIndex>(fileName);
    return index->Refresh() || renamed;
}

} // namespace

void ScheduleIndex::Refresh(const QString& scheduleFile, const QString& rulesFile,
                            const QString& exceptionsFile) {
    refresh(m_schedule, scheduleFile);
    refresh(m_rules, rulesFile);
    if (refresh(m_exceptions, exceptionsFile)) {
        QStringList keys;
        QStringList values;
        if (m_exceptions)
            m_exceptions->ReadSectionValues(QString(ExceptionDayFile::Section), keys, values);
        m_exceptionDays = ExceptionDays::FromEntries(keys, values);
    }
}

QList<ScheduleEntry> ScheduleIndex::EntriesAt(const QString& timeText, const QDate& date,
                                              QList<ScheduleEntry>* rested,
                                              QList<ScheduleRule>* rules) {
    if (rules)
        rules->clear();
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
    const ExceptionDays::Plan plan = m_exceptionDays.IsEmpty()
                                         ? ExceptionDays::Plan{false, date.dayOfWeek(), nullptr}
                                         : m_exceptionDays.PlanOf(date);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qsizetype r = ruleOf.isEmpty() ? -1 : ruleOf.value(keys[i].toCaseFolded(), -1);
        const ScheduleRule rule = r < 0 ? ScheduleRule{} : ScheduleRule::FromText(ruleTexts[r]);
        if (!plan.closed && rule.PlaysOn(date, plan.dayOfWeek)) {
            entries.append(ScheduleEntry::Make(timeText, values[i], keys[i]));
            if (rules)
                rules->append(rule);
        } else if (rested && plan.day && rule.PlaysOn(date))
            rested->append(ScheduleEntry::Make(timeText, values[i], keys[i]));
    }
    return entries;
}

} // namespace announcer
