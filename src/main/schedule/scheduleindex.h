// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "inisectionindex.h"
#include "scheduleentry.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace announcer {

//! The schedule and its rules as the clock reads them every second: the
//! section of one second is found and read without parsing the rest of the
//! files, which are read again only when they changed (IniSectionIndex).
//! Call order: Refresh at every tick, then EntriesAt.
class ScheduleIndex {
public:
    //! Looks at both files (rulesFile may be empty: no rules), indexing
    //! again what changed or what another file name now names.
    void Refresh(const QString& scheduleFile, const QString& rulesFile);

    //! The entries of the section named timeText (without regard to case),
    //! in file order, that play on date by their rules; each entry's Time is
    //! timeText. An absent section, or schedule, gives none.
    [[nodiscard]] QList<ScheduleEntry> EntriesAt(const QString& timeText, const QDate& date);

private:
    std::unique_ptr<IniSectionIndex> m_schedule;
    std::unique_ptr<IniSectionIndex> m_rules;
};

} // namespace announcer
