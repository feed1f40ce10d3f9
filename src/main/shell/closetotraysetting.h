// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace announcer {

//! Whether closing the window hides it to the tray (关闭窗口时隐藏到托盘)
//! instead of ending the program; off unless the user turned it on. Kept
//! in the user's settings (UserSettings, key "window/closeToTray").
namespace CloseToTraySetting {

[[nodiscard]] bool load();
void save(bool on);

} // namespace CloseToTraySetting

} // namespace announcer
