// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

#include <memory>

namespace announcer {

//! The user's own settings, kept across starts in "announcer/announcer.ini"
//! under the user's configuration folder (QSettings, INI format): what is
//! this user's rather than the data folder's (the sound output, closing to
//! the tray).
namespace UserSettings {

[[nodiscard]] std::unique_ptr<QSettings> Open();

} // namespace UserSettings

} // namespace announcer
