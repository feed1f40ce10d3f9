// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "paths.h"

#include <QString>

//! One entry of the schedule, mirroring one key of "timer.ini": the section
//! names the time of day (Time), the key names the entry (Stamp), and the
//! key's value is the audio file (Path). FileName is what the list shows.
struct ScheduleEntry {
    QString Time;
    QString FileName;
    QString Path;
    QString Stamp;

    //! The entry of key `stamp` with value `path` in section `time`.
    [[nodiscard]] static ScheduleEntry make(const QString& time, const QString& path,
                                            const QString& stamp) {
        return {time, announcer::Paths::extractFileName(path), path, stamp};
    }

    friend bool operator==(const ScheduleEntry&, const ScheduleEntry&) = default;
};
