// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "schedulerule.h"

#include <QChar>
#include <QString>

class TIniFile;

namespace announcer {

class IScheduleView;
class ITimeSource;
class ScheduleRules;

//! The schedule editor's operations over the schedule file and the editor's
//! controls. Every change goes to the file first; the list changes only when
//! the file did, so the list mirrors the file:
//! - a new key is unique within its section: when the stamp is taken there
//!   already (two adds within one second, here or in another copy of the
//!   program), "-2", "-3"... is appended to it, chosen by the same locked
//!   write that stores the entry (TIniFile::AddString);
//! - a failed write leaves the row as it was;
//! - a delete that leaves the key in the file (read-only file or folder)
//!   raises EIniFileException naming the file, and the row stays.
//! With a rules file, every operation also carries the entry's rule (the
//! rule controls' on add and save, the row's on move and delete) in the
//! order ScheduleRules states; a failure of either file leaves both files
//! and the row as they were, except for an orphan rule, which is harmless.
//! Errors leave as exceptions for the error guard to show.
class ScheduleEditor {
public:
    //! Without rules (nullptr) every entry plays every day and the rule
    //! controls are not read.
    ScheduleEditor(IScheduleView& view, TIniFile& ini, const ITimeSource& timeSource,
                   QChar separator, ScheduleRules* rules = nullptr);

    //! LoadTimerList's rows: appends one row per entry of the file, in file
    //! order, each with its rule; then sweeps the rules of entries that are gone.
    void load();
    //! Brings the rows in line with the files after another program changed
    //! them: rows whose entry is gone are removed, the others keep their
    //! place and take the file's path and rule, and new entries are appended
    //! in file order. The selected row stays selected where its entry is
    //! still there, else save and delete are disabled; the picker, the edit
    //! and the rule controls keep what they hold. A schedule that cannot be
    //! read (but is there) changes nothing.
    void reload();
    //! lv2Click: loads the selected row into the picker, the edit and the
    //! rule controls and enables save and delete; without a selected row
    //! disables them and gives the rule controls the default rule (the
    //! picker and the edit keep their content).
    //! A row time that is no valid time raises EConvertError and changes nothing.
    void refresh();
    //! btn3Click: adds an entry from the picker and the edit, appends and
    //! selects its row, then refreshes.
    void add();
    //! btn2Click: writes the edit onto the selected row's entry; when the
    //! picker shows another time the entry moves there under a new stamp.
    //! Nothing happens without a selected row.
    void save();
    //! btn4Click: deletes the selected row's entry from the file and the row,
    //! then refreshes. Nothing happens without a selected row.
    void Delete();

private:
    [[nodiscard]] QString pickerTimeText() const;
    //! The stamp of the current local date and time.
    [[nodiscard]] QString nowStamp() const;
    //! The first of stamp, stamp + "-2"... that section time of the schedule
    //! does not hold: the key AddString will choose.
    [[nodiscard]] QString freeStamp(const QString& time, const QString& stamp) const;
    //! Adds the entry with its rule, the rule first; returns its key. On
    //! failure neither file keeps anything of it.
    QString addEntry(const QString& time, const QString& path, const ScheduleRule& rule);
    [[nodiscard]] ScheduleRule fieldsRule() const;
    [[nodiscard]] QDate today() const;

    IScheduleView& m_view;
    TIniFile& m_ini;
    const ITimeSource& m_timeSource;
    QChar m_separator;
    ScheduleRules* m_rules{};
};

} // namespace announcer
