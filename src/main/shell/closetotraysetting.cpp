// SPDX-License-Identifier: GPL-3.0-or-later
#include "closetotraysetting.h"

#include "usersettings.h"

namespace announcer {

namespace {
constexpr auto Key = u"window/closeToTray";
}

bool CloseToTraySetting::Load() {
    return UserSettings::Open()->value(QString::fromUtf16(Key), false).toBool();
}

void CloseToTraySetting::Save(bool on) {
    const std::unique_ptr<QSettings> settings = UserSettings::Open();
    settings->setValue(QString::fromUtf16(Key), on);
    settings->sync();
}

} // namespace announcer
