// SPDX-License-Identifier: GPL-3.0-or-later
#include "usersettings.h"

namespace announcer {

// Each call builds a new QSettings object over the same per-user INI store and hands its ownership
// to the caller.
std::unique_ptr<QSettings> UserSettings::Open() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, u"announcer"_qs,
                                       u"announcer"_qs);
}

} // namespace announcer
