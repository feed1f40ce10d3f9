// SPDX-License-Identifier: GPL-3.0-or-later
#include "qttranslations.h"

#include "shelllog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace announcer::QtTranslations {

bool Install(const QLocale& locale) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" is the catalogue that pulls in qtbase's and the other modules'.
    if (!translator->load(locale, u"qt"_qs, u"_"_qs, folder) ||
        !QCoreApplication::installTranslator(translator)) {
        qCInfo(lcShell) << "Qt's texts stay untranslated: no translation for" << locale.name()
                        << "in" << folder;
        delete translator;
        return false;
    }
    return true;
}

} // namespace announcer::QtTranslations
