// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

namespace announcer {

//! The program's language and its texts in it. Chinese is the language the
//! texts are written in; English is the one translation. Qt's own texts (the
//! buttons of message boxes, the file dialogs) follow the program's language,
//! so a window never mixes the two.
namespace Translations {

//! The folder the program's compiled translations are built into.
inline const QString BuiltIn = QStringLiteral(":/i18n");

//! English when English comes before Chinese among the locale's languages
//! (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG for the system locale);
//! Chinese otherwise: for Chinese, for every other language, and for C.
[[nodiscard]] QLocale::Language programLanguage(const QLocale& locale);

//! Installs into the running application the program's texts in the
//! language of locale (from announcer_<language>.qm in folder) and Qt's own
//! in the same language. Returns the language chosen; its texts are used
//! even where a translation file is missing (Chinese needs none).
QLocale::Language install(const QLocale& locale = QLocale::system(),
                          const QString& folder = BuiltIn);

} // namespace Translations

} // namespace announcer
