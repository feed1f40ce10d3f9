// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {

//! The sound output that announcements play on, kept across starts in the
//! user's settings folder ("announcer/announcer.ini" under the user's
//! configuration folder, key "audio/device"): the media engine's name of the
//! output, its default output when none was chosen.
namespace AudioOutputSetting {

[[nodiscard]] QString load();
void save(const QString& device);

} // namespace AudioOutputSetting

} // namespace announcer
