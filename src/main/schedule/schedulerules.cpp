// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedulerules.h"

#include "inisectionindex.h"
#include "schedulelog.h"
#include "schedulestore.h"

#include <QFileInfo>
#include <QSet>

#include <optional>

namespace announcer {

ScheduleRules::ScheduleRules(QString fileName)
    : m_ini{std::move(fileName)} {}

ScheduleRule ScheduleRules::rule(const QString& time, const QString& stamp) const {
    QStringList keys;
    QStringList values;
    m_ini.readSectionValues(time, keys, values);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i].compare(stamp, Qt::CaseInsensitive) == 0)
            return ScheduleRule::fromText(values[i]);
    }
    return {};
}

QHash<QString, ScheduleRule> ScheduleRules::readAll() const {
    QHash<QString, ScheduleRule> rules;
    for (const TIniFile::Section& section : m_ini.readAll()) {
        for (qsizetype i = 0; i < section.keys.size(); ++i)
            rules.insert(key(section.name, section.keys[i]),
                         ScheduleRule::fromText(section.values[i]));
    }
    return rules;
}

QString ScheduleRules::key(const QString& time, const QString& stamp) {
    return time.toCaseFolded() + u'\n' + stamp.toCaseFolded();
}

void ScheduleRules::put(const QString& time, const QString& stamp, const ScheduleRule& rule) {
    if (rule.isDefault()) {
        // Nothing to remove from a file that is not there: no file is made for it.
        if (QFileInfo::exists(m_ini.FileName()))
            ScheduleStore::deleteKeyChecked(m_ini, time, stamp);
        return;
    }
    m_ini.WriteString(time, stamp, rule.toText());
}

void ScheduleRules::remove(const QString& time, const QString& stamp) {
    if (!QFileInfo::exists(m_ini.FileName()))
        return;
    m_ini.DeleteKey(time, stamp);
}

namespace {

//! The entries of the given sections of the schedule, by
//! ScheduleRules::Key; nullopt unless the file was read and holds at least
//! one section (an empty file where rules stand is one being written, or
//! put there by mistake).
std::optional<QSet<QString>> liveEntries(IniSectionIndex& schedule, const QSet<QString>& sections) {
    schedule.refresh();
    const TIniFile::ReadState state = schedule.state();
    if (state != TIniFile::ReadState::Read || schedule.sectionCount() == 0) {
        qCInfo(lcSchedule).noquote() << "Every rule is kept: the schedule" << schedule.FileName()
                                     << (state == TIniFile::ReadState::Read     ? "is empty"
                                         : state == TIniFile::ReadState::Absent ? "is not there"
                                                                                : "cannot be read");
        return std::nullopt;
    }
    QSet<QString> live;
    QStringList keys;
    QStringList values;
    for (const QString& section : sections) {
        schedule.readSectionValues(section, keys, values);
        for (const QString& key : std::as_const(keys))
            live.insert(ScheduleRules::key(section, key));
    }
    return live;
}

} // namespace

void ScheduleRules::sweep(const TIniFile& schedule, const QSet<QString>& seen) {
    // The rules whose entries were not seen, and their sections.
    QList<std::pair<QString, QString>> candidates;
    QSet<QString> sections;
    TIniFile::ReadState rulesState{};
    m_ini.forEachEntry(
        [&](const QString& section, const QString& key, const QString&) {
            if (seen.contains(ScheduleRules::key(section, key)))
                return;
            candidates.append({section, key});
            sections.insert(section);
        },
        &rulesState);
    if (rulesState != TIniFile::ReadState::Read || candidates.isEmpty())
        return;
    IniSectionIndex index(schedule.FileName());
    const std::optional<QSet<QString>> live = liveEntries(index, sections);
    if (!live)
        return;
    QList<std::pair<QString, QString>> orphans;
    for (const auto& [time, stamp] : std::as_const(candidates)) {
        if (!live->contains(key(time, stamp)))
            orphans.append({time, stamp});
    }
    if (orphans.isEmpty())
        return;
    // Only an entry the schedule lacks at a second look too is gone: a file
    // being written by another program may have been read half-way.
    const std::optional<QSet<QString>> again = liveEntries(index, sections);
    if (!again)
        return;
    for (const auto& [time, stamp] : std::as_const(orphans)) {
        if (again->contains(key(time, stamp)))
            continue;
        qCInfo(lcSchedule).noquote()
            << "Removing the rule of an entry that is no longer in the schedule:" << time << stamp;
        m_ini.DeleteKey(time, stamp);
    }
}

} // namespace announcer
