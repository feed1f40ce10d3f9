// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiooutputsetting.h"

#include "mediaengine.h"
#include "usersettings.h"

namespace announcer {

namespace {

// Reads and writes one settings key through a settings object opened afresh in each call.
constexpr auto Key = u"audio/device";

} // namespace

QString AudioOutputSetting::load() {
    const QString device = UserSettings::Open()->value(QString::fromUtf16(Key)).toString();
    // An absent key reads as empty text and gives the engine's default output.
    return device.isEmpty() ? QString::fromUtf16(IMediaEngine::DefaultAudioDevice) : device;
}

void AudioOutputSetting::save(const QString& device) {
    const std::unique_ptr<QSettings> settings = UserSettings::Open();
    settings->setValue(QString::fromUtf16(Key), device);
    // Written out now, before the settings object is destroyed.
    settings->sync();
}

} // namespace announcer
