// SPDX-License-Identifier: GPL-3.0-or-later
#include "exceptiondayfile.h"

#include "schedulestore.h"

#include <QFileInfo>

namespace announcer {

ExceptionDayFile::ExceptionDayFile(QString fileName)
    : m_ini{std::move(fileName)} {}

ExceptionDays ExceptionDayFile::Read(TIniFile::ReadState* state) const {
    for (const TIniFile::Section& section : m_ini.ReadAll(state)) {
        if (section.name.compare(Section, Qt::CaseInsensitive) == 0)
            return ExceptionDays::FromEntries(section.keys, section.values);
    }
    return {};
}

void ExceptionDayFile::Put(const ExceptionDay& day) {
    m_ini.WriteString(QString(Section), day.Key(), day.Value());
}

void ExceptionDayFile::Remove(const ExceptionDay& day) {
    if (QFileInfo::exists(m_ini.FileName()))
        ScheduleStore::DeleteKeyChecked(m_ini, QString(Section), day.Key());
}

void ExceptionDayFile::ReplaceAll(const ExceptionDays& days) {
    TIniFile::Section section{QString(Section), {}, {}};
    for (const ExceptionDay& day : days.Days()) {
        section.keys << day.Key();
        section.values << day.Value();
    }
    m_ini.WriteAll(section.keys.isEmpty() ? QList<TIniFile::Section>{}
                                          : QList<TIniFile::Section>{section});
}

} // namespace announcer
