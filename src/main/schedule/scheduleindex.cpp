// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduleindex.h"

#include "exceptiondayfile.h"
#include "schedulerule.h"

#include <QHash>
#include <QStringList>

namespace announcer {

namespace {

//! True when the file was indexed afresh.
bool refreshIndex(std::unique_ptr<IniSectionIndex>& index, const QString& fileName) {
    // An empty name stands for no file. Dropping an index counts as a change once, so the caller
    // also discards what it derived from it.
    if (fileName.isEmpty()) {
        const bool had = index != nullptr;
        index.reset();
        return had;
    }
    const bool renamed = !index || index->FileName() != fileName;
    if (renamed)
        index = std::make_unique<IniSectionIndex>(fileName);
    // refresh() stands first so that it runs for a new index too; a change of name counts as a
    // change whatever it returns.
    return index->refresh() || renamed;
}

} // namespace

void ScheduleIndex::refresh(const QString& scheduleFile, const QString& rulesFile,
                            const QString& exceptionsFile) {
    refreshIndex(m_schedule, scheduleFile);
    refreshIndex(m_rules, rulesFile);
    // The days are parsed again just when their file changed or went away; in the latter case the
    // lists stay empty and the old days are replaced.
    if (refreshIndex(m_exceptions, exceptionsFile)) {
        QStringList keys;
        QStringList values;
        if (m_exceptions)
            m_exceptions->readSectionValues(QString(ExceptionDayFile::Section), keys, values);
        m_exceptionDays = ExceptionDays::fromEntries(keys, values);
    }
}

QList<ScheduleEntry> ScheduleIndex::entriesAt(const QString& timeText, const QDate& date,
                                              QList<ScheduleEntry>* rested,
                                              QList<ScheduleRule>* rules) {
    // Cleared before the early return, so a caller that reuses its list does not keep rules of the
    // previous second.
    if (rules)
        rules->clear();
    QList<ScheduleEntry> entries;
    QStringList keys;
    QStringList values;
    if (!m_schedule || !m_schedule->readSectionValues(timeText, keys, values))
        return entries;
    QStringList ruleKeys;
    QStringList ruleTexts;
    if (m_rules)
        m_rules->readSectionValues(timeText, ruleKeys, ruleTexts);
    // Stamps compare without regard to case.
    QHash<QString, qsizetype> ruleOf;
    // Should two rule keys differ in case alone, the later one replaces the earlier.
    for (qsizetype r = 0; r < ruleKeys.size(); ++r)
        ruleOf.insert(ruleKeys[r].toCaseFolded(), r);
    // Without exception days the date keeps its own weekday, and the null day means no entry can
    // be rested.
    const ExceptionDays::Plan plan = m_exceptionDays.isEmpty()
                                         ? ExceptionDays::Plan{false, date.dayOfWeek(), nullptr}
                                         : m_exceptionDays.planOf(date);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qsizetype r = ruleOf.isEmpty() ? -1 : ruleOf.value(keys[i].toCaseFolded(), -1);
        const ScheduleRule rule = r < 0 ? ScheduleRule{} : ScheduleRule::fromText(ruleTexts[r]);
        // On a Monday played as a Sunday, a Sunday entry plays, while a Monday entry fails here
        // and goes to rested, because its rule would have played it on the plain date. An entry
        // that fits neither is left out silently.
        if (!plan.closed && rule.playsOn(date, plan.dayOfWeek)) {
            entries.append(ScheduleEntry::make(timeText, values[i], keys[i]));
            if (rules)
                rules->append(rule);
        } else if (rested && plan.day && rule.playsOn(date))
            rested->append(ScheduleEntry::make(timeText, values[i], keys[i]));
    }
    return entries;
}

} // namespace announcer
