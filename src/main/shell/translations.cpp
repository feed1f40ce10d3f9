// SPDX-License-Identifier: GPL-3.0-or-later
#include "translations.h"

#include "qttranslations.h"
#include "shelllog.h"

#include <QCoreApplication>
#include <QTranslator>

namespace announcer::Translations {

// Picks the program's language from a locale and installs the translations that go with it.
// install() asks programLanguage() first, loads the program's own catalogue only for English, then
// has Qt's texts loaded for the same choice. The first English or Chinese entry wins: French,
// English, Chinese gives English, while German alone gives Chinese.
QLocale::Language programLanguage(const QLocale& locale) {
    for (const QString& name : locale.uiLanguages()) {
        const QLocale::Language language = QLocale(name).language();
        if (language == QLocale::English || language == QLocale::Chinese)
            return language;
    }
    return QLocale::Chinese;
}

QLocale::Language install(const QLocale& locale, const QString& folder) {
    const QLocale::Language language = programLanguage(locale);
    const QLocale chosen = language == QLocale::English
                               ? QLocale(QLocale::English, QLocale::UnitedStates)
                               : QLocale(QLocale::Chinese, QLocale::China);
    // Chinese is the texts' own language: its file holds no translation.
    if (language == QLocale::English) {
        // installTranslator() does not take ownership, so the application object is the parent; a
        // translator that fails to load is deleted at once.
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(u"announcer_en"_qs, folder))
            QCoreApplication::installTranslator(translator);
        else {
            qCInfo(lcShell) << "The program's English texts are missing from" << folder;
            delete translator;
        }
    }
    QtTranslations::install(chosen);
    return language;
}

} // namespace announcer::Translations
