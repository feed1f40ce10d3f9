#include "tscheduleeditor.h"

#include "inifile.h"
#include "ischeduleview.h"
#include "itimesource.h"
#include "scheduleentry.h"
#include "schedulestore.h"
#include "timetext.h"

#include <QStringList>

namespace announcer {

TScheduleEditor::TScheduleEditor(IScheduleView& view, TIniFile& ini, const ITimeSource& timeSource,
                                 QChar separator)
    : m_view{view}
    , m_ini{ini}
    , m_timeSource{timeSource}
    , m_separator{separator} {}

void TScheduleEditor::Load() {
    for (const ScheduleEntry& entry : ScheduleStore::ReadEntries(m_ini))
        m_view.AppendRow(entry);
}

void TScheduleEditor::Refresh() {
    const int row = m_view.SelectedRow();
    if (row < 0) {
        m_view.SetEntryActionsEnabled(false);
        return;
    }
    const ScheduleEntry entry = m_view.Row(row);
    const QTime time = TimeText::StrToTime(entry.Time, m_separator);
    m_view.SetPickerTime(time);
    m_view.SetPathText(entry.Path);
    m_view.SetEntryActionsEnabled(true);
}

void TScheduleEditor::Add() {
    const QString time = pickerTimeText();
    const QString path = m_view.PathText();
    const QString stamp = m_ini.AddString(time, nowStamp(), path);
    m_view.SelectRow(m_view.AppendRow(ScheduleEntry::Make(time, path, stamp)));
    Refresh();
}

void TScheduleEditor::Save() {
    const int row = m_view.SelectedRow();
    if (row < 0)
        return;
    const ScheduleEntry old = m_view.Row(row);
    const QString time = pickerTimeText();
    const QString path = m_view.PathText();
    if (QString::compare(old.Time, time, Qt::CaseInsensitive) == 0) {
        m_ini.WriteString(old.Time, old.Stamp, path);
        m_view.SetRow(row, ScheduleEntry::Make(old.Time, path, old.Stamp));
        return;
    }
    // The entry moves: the new key goes in first, so that a failed write
    // leaves the old key and the row as they were.
    const QString stamp = m_ini.AddString(time, nowStamp(), path);
    try {
        deleteKey(old.Time, old.Stamp);
    } catch (...) {
        m_ini.DeleteKey(time, stamp);
        throw;
    }
    m_view.SetRow(row, ScheduleEntry::Make(time, path, stamp));
}

void TScheduleEditor::Delete() {
    const int row = m_view.SelectedRow();
    if (row < 0)
        return;
    const ScheduleEntry entry = m_view.Row(row);
    deleteKey(entry.Time, entry.Stamp);
    m_view.RemoveRow(row);
    Refresh();
}

QString TScheduleEditor::pickerTimeText() const {
    return TimeText::FormatTimeText(m_view.PickerTime(), m_separator);
}

QString TScheduleEditor::nowStamp() const {
    return TimeText::FormatStamp(m_timeSource.Now(), m_separator);
}

void TScheduleEditor::deleteKey(const QString& section, const QString& key) {
    // DeleteKey passes silently when it cannot write, so the file is read
    // again: a key still there did not go. A hand-written file may repeat a
    // key, and each DeleteKey removes one line of it; the row stands for all
    // of them, so they all go. The message is the one a failed write gives.
    constexpr int MaxRounds = 16;
    for (int round = 0; round < MaxRounds && hasKey(section, key); ++round)
        m_ini.DeleteKey(section, key);
    if (hasKey(section, key))
        throw m_ini.WriteError();
}

bool TScheduleEditor::hasKey(const QString& section, const QString& key) const {
    QStringList keys;
    m_ini.ReadSection(section, keys);
    return keys.contains(key, Qt::CaseInsensitive);
}

} // namespace announcer
