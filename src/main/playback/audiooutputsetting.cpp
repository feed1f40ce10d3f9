// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiooutputsetting.h"

#include "mediaengine.h"

#include <QSettings>

#include <memory>

namespace announcer {

namespace {

constexpr auto Key = u"audio/device";

std::unique_ptr<QSettings> userSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, u"announcer"_qs,
                                       u"announcer"_qs);
}

} // namespace

QString AudioOutputSetting::Load() {
    const QString device = userSettings()->value(QString::fromUtf16(Key)).toString();
    return device.isEmpty() ? QString::fromUtf16(IMediaEngine::DefaultAudioDevice) : device;
}

void AudioOutputSetting::Save(const QString& device) {
    const std::unique_ptr<QSettings> settings = userSettings();
    settings->setValue(QString::fromUtf16(Key), device);
    settings->sync();
}

} // namespace announcer
