// SPDX-License-Identifier: GPL-3.0-or-later
#include "exceptiondayfile.h"

#include "schedulestore.h"

#include <QFileInfo>

namespace announcer {

// Keeps exception days as keys of one ini section and holds no list of its own: read builds one
// from the file, and the other methods write through m_ini. put and remove find a day by its dates
// alone, so a day whose dates were changed has to be removed under the old ones.
ExceptionDayFile::ExceptionDayFile(QString fileName)
    : m_ini{std::move(fileName)} {}

ExceptionDays ExceptionDayFile::read(TIniFile::ReadState* state) const {
    for (const TIniFile::Section& section : m_ini.readAll(state)) {
        // The first section of that name, in any letter case, decides; later ones are not read.
        if (section.name.compare(Section, Qt::CaseInsensitive) == 0)
            return ExceptionDays::fromEntries(section.keys, section.values);
    }
    return {};
}

void ExceptionDayFile::put(const ExceptionDay& day) {
    m_ini.WriteString(QString(Section), day.key(), day.value());
}

void ExceptionDayFile::remove(const ExceptionDay& day) {
    // Without a file there is no key to delete, so this is not an error.
    if (QFileInfo::exists(m_ini.FileName()))
        ScheduleStore::deleteKeyChecked(m_ini, QString(Section), day.key());
}

void ExceptionDayFile::replaceAll(const ExceptionDays& days) {
    TIniFile::Section section{QString(Section), {}, {}};
    for (const ExceptionDay& day : days.days()) {
        section.keys << day.key();
        section.values << day.value();
    }
    // With no days, writeAll gets an empty list rather than a section without keys.
    m_ini.writeAll(section.keys.isEmpty() ? QList<TIniFile::Section>{}
                                          : QList<TIniFile::Section>{section});
}

} // namespace announcer
