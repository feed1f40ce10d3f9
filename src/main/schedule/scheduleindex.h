// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exceptiondays.h"
#include "inisectionindex.h"
#include "scheduleentry.h"
#include "schedulerule.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace announcer {

//! The schedule, its rules and its exception days as the clock reads them
//! every second: the section of one second is found and read without parsing
//! the rest of the files, which are read again only when they changed
//! (IniSectionIndex).
//! Call order: Refresh at every tick, then EntriesAt.
class ScheduleIndex {
public:
    //! Looks at the files (rulesFile and exceptionsFile may be empty: no
    //! rules, no exception days), indexing again what changed or what
    //! another file name now names.
    void refresh(const QString& scheduleFile, const QString& rulesFile,
                 const QString& exceptionsFile = {});

    //! The entries of the section named timeText (without regard to case),
    //! in file order, that play on date by their rules and the exception
    //! days; each entry's Time is timeText. An absent section, or schedule,
    //! gives none. rested, when given, receives the entries whose rule plays
    //! on date but an exception day keeps silent (closed, or played as a
    //! day of the week the rule leaves out). rules, when given, receives
    //! the rule of each entry returned, in the same order.
    [[nodiscard]] QList<ScheduleEntry> entriesAt(const QString& timeText, const QDate& date,
                                                 QList<ScheduleEntry>* rested = nullptr,
                                                 QList<ScheduleRule>* rules = nullptr);

    //! The exception days as the last Refresh read them.
    [[nodiscard]] const ExceptionDays& exceptions() const noexcept { return m_exceptionDays; }

private:
    std::unique_ptr<IniSectionIndex> m_schedule;
    std::unique_ptr<IniSectionIndex> m_rules;
    std::unique_ptr<IniSectionIndex> m_exceptions;
    ExceptionDays m_exceptionDays;
};

} // namespace announcer
