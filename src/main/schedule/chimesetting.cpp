// SPDX-License-Identifier: GPL-3.0-or-later
#include "chimesetting.h"

#include "exception.h"
#include "usersettings.h"

#include <QCoreApplication>
#include <QDir>

namespace announcer {

namespace {
// Loads and stores the chime choice as three values in the user's settings. load and save go
// through the same key constants, so what one writes the other finds. Each call opens the settings
// afresh and lets them go on return, so a ChimeSetting is a plain copy: changing its fields alters
// nothing stored until save runs.
constexpr auto OnKey = u"chime/on";
constexpr auto FileKey = u"chime/file";
constexpr auto ForAllKey = u"chime/forAll";
} // namespace

ChimeSetting ChimeSetting::load() {
    const std::unique_ptr<QSettings> settings = UserSettings::Open();
    ChimeSetting chime;
    chime.on = settings->value(QString::fromUtf16(OnKey), false).toBool();
    chime.file = settings->value(QString::fromUtf16(FileKey)).toString();
    chime.forAll = settings->value(QString::fromUtf16(ForAllKey), false).toBool();
    return chime;
}

void ChimeSetting::save() const {
    const std::unique_ptr<QSettings> settings = UserSettings::Open();
    settings->setValue(QString::fromUtf16(OnKey), on);
    settings->setValue(QString::fromUtf16(FileKey), file);
    settings->setValue(QString::fromUtf16(ForAllKey), forAll);
    // setValue alone may leave the values in memory; sync writes them out now, so that the status
    // read next tells of a failed write.
    settings->sync();
    if (settings->status() != QSettings::NoError)
        throw Exception(QCoreApplication::translate("announcer::ChimeSetting", "无法保存设置：%1")
                            .arg(QDir::toNativeSeparators(settings->fileName())));
}

} // namespace announcer
