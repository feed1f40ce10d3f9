// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exceptiondays.h"
#include "inifile.h"

namespace announcer {

//! The schedule's exception days in a file of their own beside the schedule
//! ("timer.exceptions.ini"), so that "timer.ini" keeps its format: one
//! section "[days]", a key per day or run of days (ExceptionDay::Key, Value).
//! Written through TIniFile: atomic, locked, an error naming the file when
//! it cannot be written. No file means no exception day.
class ExceptionDayFile {
public:
    static constexpr QLatin1String Section{"days"};

    explicit ExceptionDayFile(QString fileName);

    [[nodiscard]] const QString& FileName() const noexcept { return m_ini.FileName(); }

    //! The days in file order; state, when given, says how the read went.
    [[nodiscard]] ExceptionDays read(TIniFile::ReadState* state = nullptr) const;
    //! Stores day under its dates, replacing a day of the same dates. Throws
    //! EIniFileException naming the file when it cannot be written.
    void put(const ExceptionDay& day);
    //! Removes the day of those dates; throws EIniFileException naming the
    //! file when it stays.
    void remove(const ExceptionDay& day);
    //! Replaces every day with days, in one write. Errors as Put.
    void replaceAll(const ExceptionDays& days);
    void removeStaleTemporaries() { m_ini.removeStaleTemporaries(); }

private:
    TIniFile m_ini;
};

} // namespace announcer
