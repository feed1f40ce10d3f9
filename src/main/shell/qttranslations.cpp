// SPDX-License-Identifier: GPL-3.0-or-later
#include "qttranslations.h"

#include "shelllog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace announcer::QtTranslations {

bool install(const QLocale& locale) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase holds every Qt text the program shows (Widgets, Gui, Core); the
    // catalogue "qt" would load the other modules' files beside it.
    if (!translator->load(locale, u"qtbase"_qs, u"_"_qs, folder) ||
        !QCoreApplication::installTranslator(translator)) {
        qCInfo(lcShell) << "Qt's texts stay untranslated: no translation for" << locale.name()
                        << "in" << folder;
        delete translator;
        return false;
    }
    return true;
}

} // namespace announcer::QtTranslations
