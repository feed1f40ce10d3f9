// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduleeditor.h"

#include "inifile.h"
#include "ischeduleview.h"
#include "itimesource.h"
#include "scheduleentry.h"
#include "schedulelog.h"
#include "schedulerules.h"
#include "schedulestore.h"
#include "timetext.h"

#include <QSet>
#include <QStringList>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace announcer {

ScheduleEditor::ScheduleEditor(IScheduleView& view, TIniFile& ini, const ITimeSource& timeSource,
                               QChar separator, ScheduleRules* rules)
    : m_view{view}
    , m_ini{ini}
    , m_timeSource{timeSource}
    , m_separator{separator}
    , m_rules{rules} {}

void ScheduleEditor::load() {
    const QHash<QString, ScheduleRule> rules =
        m_rules ? m_rules->readAll() : QHash<QString, ScheduleRule>();
    // Rules are looked up only in the sections that have some.
    QSet<QString> ruleSections;
    for (auto it = rules.keyBegin(); it != rules.keyEnd(); ++it)
        ruleSections.insert(it->section(u'\n', 0, 0));
    QSet<QString> seen;
    qsizetype entries = 0;
    QString lastSection;
    bool sectionHasRules = false;
    TIniFile::ReadState state{};
    m_view.appendRows(
        [&](const IScheduleView::RowSink& append) {
            m_ini.forEachEntry(
                [&](const QString& section, const QString& key, const QString& value) {
                    if (section != lastSection) {
                        lastSection = section;
                        sectionHasRules = ruleSections.contains(section.toCaseFolded());
                    }
                    ScheduleRule rule;
                    if (sectionHasRules) {
                        const QString ruleKey = ScheduleRules::key(section, key);
                        if (const auto it = rules.constFind(ruleKey); it != rules.cend()) {
                            rule = *it;
                            seen.insert(ruleKey);
                        }
                    }
                    append(ScheduleEntry::make(section, value, key), rule);
                    ++entries;
                },
                &state);
        },
        today());
    if (state == TIniFile::ReadState::Unreadable)
        qCWarning(lcSchedule).noquote()
            << "The schedule" << m_ini.FileName() << "cannot be read: the list shows nothing";
    if (m_rules)
        m_rules->sweep(m_ini, seen);
#ifdef __GLIBC__
    // Reading a large schedule through leaves the C library's heap full of
    // the texts decoded on the way, freed but kept from the system: a
    // million entries left 160 MB of it.
    constexpr qsizetype Large = 10000;
    if (entries >= Large)
        ::malloc_trim(0);
#endif
}

void ScheduleEditor::reload() {
    struct FileEntry {
        ScheduleEntry entry;
        ScheduleRule rule;
        bool matched{false};
    };
    QList<FileEntry> file;
    QHash<QString, QList<qsizetype>> byKey;
    const QHash<QString, ScheduleRule> rules =
        m_rules ? m_rules->readAll() : QHash<QString, ScheduleRule>();
    TIniFile::ReadState state{};
    m_ini.forEachEntry(
        [&](const QString& section, const QString& key, const QString& value) {
            const QString id = ScheduleRules::key(section, key);
            byKey[id].append(file.size());
            file.append({ScheduleEntry::make(section, value, key), rules.value(id), false});
        },
        &state);
    if (state == TIniFile::ReadState::Unreadable) {
        qCWarning(lcSchedule).noquote()
            << "The schedule" << m_ini.FileName() << "cannot be read: the list stays as it was";
        return;
    }
    const int selected = m_view.selectedRow();
    const auto keyOf = [](const ScheduleEntry& e) { return ScheduleRules::key(e.Time, e.Stamp); };
    const QString selectedKey = selected >= 0 ? keyOf(m_view.row(selected)) : QString();
    // Each row takes the first entry of its key not taken yet; rows of a key
    // the file no longer has go, from the last up so the indexes hold.
    QList<qsizetype> matchOf(m_view.rowCount(), -1);
    for (int row = 0; row < m_view.rowCount(); ++row) {
        QList<qsizetype>& queue = byKey[keyOf(m_view.row(row))];
        if (!queue.isEmpty())
            matchOf[row] = queue.takeFirst();
    }
    for (int row = m_view.rowCount() - 1; row >= 0; --row) {
        if (matchOf[row] < 0) {
            m_view.removeRow(row);
            matchOf.removeAt(row);
        }
    }
    const QDate day = today();
    for (int row = 0; row < m_view.rowCount(); ++row) {
        FileEntry& f = file[matchOf[row]];
        f.matched = true;
        if (!(m_view.row(row) == f.entry))
            m_view.setRow(row, f.entry);
        if (!(m_view.rowRule(row) == f.rule))
            m_view.setRowRule(row, f.rule, day);
    }
    m_view.appendRows(
        [&](const IScheduleView::RowSink& append) {
            for (const FileEntry& f : std::as_const(file)) {
                if (!f.matched)
                    append(f.entry, f.rule);
            }
        },
        day);
    int keep = -1;
    for (int row = 0; row < m_view.rowCount() && !selectedKey.isEmpty(); ++row) {
        if (keyOf(m_view.row(row)) == selectedKey) {
            keep = row;
            break;
        }
    }
    if (keep >= 0) {
        if (m_view.selectedRow() != keep)
            m_view.selectRow(keep, false);
    } else if (selected >= 0) {
        m_view.setEntryActionsEnabled(false);
    }
}

void ScheduleEditor::refresh() {
    const int row = m_view.selectedRow();
    if (row < 0) {
        m_view.setEntryActionsEnabled(false);
        // The rule controls stand for the next new entry: every day again,
        // not the rule of the row that was selected last.
        if (m_rules)
            m_view.setFieldsRule({});
        return;
    }
    const ScheduleEntry entry = m_view.row(row);
    const QTime time = TimeText::strToTime(entry.Time, m_separator);
    m_view.setPickerTime(time);
    m_view.setPathText(entry.Path);
    if (m_rules)
        m_view.setFieldsRule(m_view.rowRule(row));
    m_view.setEntryActionsEnabled(true);
}

void ScheduleEditor::add() {
    const QString time = pickerTimeText();
    const QString path = m_view.pathText();
    const ScheduleRule rule = fieldsRule();
    const QString stamp = addEntry(time, path, rule);
    const int row = m_view.appendRow(ScheduleEntry::make(time, path, stamp));
    m_view.setRowRule(row, rule, today());
    m_view.selectRow(row);
    refresh();
}

void ScheduleEditor::save() {
    const int row = m_view.selectedRow();
    if (row < 0)
        return;
    const ScheduleEntry old = m_view.row(row);
    const ScheduleRule oldRule = m_view.rowRule(row);
    const QString time = pickerTimeText();
    const QString path = m_view.pathText();
    const ScheduleRule rule = m_rules ? fieldsRule() : oldRule;
    if (QString::compare(old.Time, time, Qt::CaseInsensitive) == 0) {
        // The rule first: a failed schedule write puts the old rule back.
        if (m_rules)
            m_rules->put(old.Time, old.Stamp, rule);
        try {
            m_ini.WriteString(old.Time, old.Stamp, path);
        } catch (...) {
            if (m_rules)
                m_rules->put(old.Time, old.Stamp, oldRule);
            throw;
        }
        m_view.setRow(row, ScheduleEntry::make(old.Time, path, old.Stamp));
        m_view.setRowRule(row, rule, today());
        return;
    }
    // The entry moves: the new key goes in first, so that a failed write
    // leaves the old key and the row as they were.
    const QString stamp = addEntry(time, path, rule);
    try {
        ScheduleStore::deleteKeyChecked(m_ini, old.Time, old.Stamp);
    } catch (...) {
        m_ini.DeleteKey(time, stamp);
        if (m_rules)
            m_rules->remove(time, stamp);
        throw;
    }
    if (m_rules)
        m_rules->remove(old.Time, old.Stamp);
    m_view.setRow(row, ScheduleEntry::make(time, path, stamp));
    m_view.setRowRule(row, rule, today());
}

void ScheduleEditor::Delete() {
    const int row = m_view.selectedRow();
    if (row < 0)
        return;
    const ScheduleEntry entry = m_view.row(row);
    // The entry first: should its rule stay behind, it is an orphan.
    ScheduleStore::deleteKeyChecked(m_ini, entry.Time, entry.Stamp);
    if (m_rules)
        m_rules->remove(entry.Time, entry.Stamp);
    m_view.removeRow(row);
    refresh();
}

QString ScheduleEditor::pickerTimeText() const {
    return TimeText::formatTimeText(m_view.pickerTime(), m_separator);
}

QString ScheduleEditor::nowStamp() const {
    return TimeText::formatStamp(m_timeSource.now(), m_separator);
}

QString ScheduleEditor::freeStamp(const QString& time, const QString& stamp) const {
    QStringList keys;
    m_ini.ReadSection(time, keys);
    QString candidate = stamp;
    for (int n = 2; keys.contains(candidate, Qt::CaseInsensitive); ++n)
        candidate = stamp + u'-' + QString::number(n);
    return candidate;
}

QString ScheduleEditor::addEntry(const QString& time, const QString& path,
                                 const ScheduleRule& rule) {
    if (!m_rules)
        return m_ini.addString(time, nowStamp(), path);
    // The rule goes under the key the entry will get before the entry does,
    // so the entry never plays on a day its rule forbids. Writing the slot
    // also replaces an orphan rule that may stand under that key.
    const QString stamp = nowStamp();
    const QString expected = freeStamp(time, stamp);
    m_rules->put(time, expected, rule);
    QString added;
    try {
        added = m_ini.addString(time, stamp, path);
    } catch (...) {
        m_rules->remove(time, expected);
        throw;
    }
    if (QString::compare(added, expected, Qt::CaseInsensitive) != 0) {
        // Another writer took the expected key between the read and the add.
        qCInfo(lcSchedule).noquote()
            << "The schedule gained the key" << expected << "while adding; the entry is" << added;
        try {
            m_rules->put(time, added, rule);
        } catch (...) {
            m_ini.DeleteKey(time, added);
            throw;
        }
        m_rules->remove(time, expected);
    }
    return added;
}

ScheduleRule ScheduleEditor::fieldsRule() const {
    return m_rules ? m_view.fieldsRule() : ScheduleRule{};
}

QDate ScheduleEditor::today() const {
    return m_timeSource.now().date();
}

} // namespace announcer
