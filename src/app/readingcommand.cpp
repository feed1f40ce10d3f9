// SPDX-License-Identifier: GPL-3.0-or-later
#include "readingcommand.h"

#include "appdatafolder.h"
#include "readingfrontend.h"

#include <QCoreApplication>

#include <cstdio>

namespace announcer {

// Prints the reading as UTF-8 whatever the locale's encoding is. The application object is made
// first because AppDataFolder::find() needs one.
int readingCommand(int argc, char** argv, const QString& text) {
    QCoreApplication app(argc, argv);
    const ReadingFrontEnd frontEnd = ReadingFrontEnd::forDataFolder(AppDataFolder::find());
    const QString line = ReadingFrontEnd::displayLine(frontEnd.read(text));
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    return 0;
}

} // namespace announcer
