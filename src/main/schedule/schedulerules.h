// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "inifile.h"
#include "scheduleentry.h"
#include "schedulerule.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace announcer {

//! The rules of the schedule's entries, in a file of their own beside the
//! schedule ("timer.rules.ini"), so that "timer.ini" keeps its format and an
//! old schedule works unchanged. The rules file mirrors the schedule: a
//! section per time of day, a key per entry's stamp, the rule's stored form as
//! the value (ScheduleRule::ToText). An entry without a key here has the
//! default rule and plays every day. Written through TIniFile: atomic,
//! locked, an error naming the file when it cannot be written.
//!
//! One change to an entry writes both files, in this order, so that a crash
//! or a failed write between them never leaves an entry playing on a day its
//! rule forbids, nor a half-done change:
//! - add: the rule under the new key first, then the entry;
//! - change in place: the rule first, then the entry (a failed entry write
//!   puts the old rule back);
//! - move to another time: the rule under the new key, the new entry, the old
//!   entry removed (a failure here undoes the new entry and its rule), then
//!   the old rule removed;
//! - delete: the entry first, then its rule.
//! Recovery rule: a rule whose entry is not in the schedule is an orphan; it
//! is never read for any entry (every add writes its key's rule slot afresh)
//! and it is swept at start-up (Sweep), once the schedule has been read.
class ScheduleRules {
public:
    explicit ScheduleRules(QString fileName);

    [[nodiscard]] const QString& FileName() const noexcept { return m_ini.FileName(); }

    //! The rule of the entry of key stamp in section time; the default rule
    //! when it has none.
    [[nodiscard]] ScheduleRule rule(const QString& time, const QString& stamp) const;
    //! Every rule in one read of the file, by Key(time, stamp).
    [[nodiscard]] QHash<QString, ScheduleRule> readAll() const;
    //! The lookup key of ReadAll: both names compare without regard to case.
    [[nodiscard]] static QString key(const QString& time, const QString& stamp);

    //! Stores the entry's rule: writes it, or removes the key when the rule is
    //! the default. Throws EIniFileException naming the rules file when the
    //! file does not hold the rule afterwards.
    void put(const QString& time, const QString& stamp, const ScheduleRule& rule);
    //! Removes the entry's rule; a failure passes silently (it leaves an orphan).
    void remove(const QString& time, const QString& stamp);
    //! Removes every rule whose entry is not in the schedule file, looked at
    //! afresh, and not there either at a second look; the rules of the
    //! entries in seen (by Key, just read from the schedule) are not looked
    //! for. Only a schedule that was read and holds sections is looked at:
    //! when it is absent, empty or cannot be read (moved away for a moment,
    //! not yet copied from another desk, no permission) every rule stays.
    //! Silent on a failure to write.
    void sweep(const TIniFile& schedule, const QSet<QString>& seen = {});
    //! Removes the temporary files that killed writers of the rules file left.
    void removeStaleTemporaries() { m_ini.removeStaleTemporaries(); }

private:
    TIniFile m_ini;
};

} // namespace announcer
