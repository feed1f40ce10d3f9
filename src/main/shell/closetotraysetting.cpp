// SPDX-License-Identifier: GPL-3.0-or-later
#include "closetotraysetting.h"

#include "usersettings.h"

namespace announcer {

namespace {
// Shared by load() and save(): with a different text here, load() would miss a choice already
// stored and answer false.
constexpr auto Key = u"window/closeToTray";
}

bool CloseToTraySetting::load() {
    return UserSettings::Open()->value(QString::fromUtf16(Key), false).toBool();
}

void CloseToTraySetting::save(bool on) {
    const std::unique_ptr<QSettings> settings = UserSettings::Open();
    settings->setValue(QString::fromUtf16(Key), on);
    settings->sync();
}

} // namespace announcer
