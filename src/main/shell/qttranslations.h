// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

namespace announcer {

//! Qt's own texts (the buttons of message boxes, the file dialogs, the edit
//! menus) in the user's language, from the translations installed with Qt.
namespace QtTranslations {

//! Loads Qt's translation for locale into the running application. True when
//! one was found and installed; false for a language Qt has none for (its
//! texts then stay English) or when the translations are not installed.
bool install(const QLocale& locale = QLocale::system());

} // namespace QtTranslations

} // namespace announcer
