// SPDX-License-Identifier: GPL-3.0-or-later
#include "readingcommand.h"

#include "datafolder.h"
#include "paths.h"
#include "readingfrontend.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace announcer {

std::optional<int> readingCommand(int argc, char** argv) {
    int option = 0;
    for (int i = 1; i < argc && option == 0; ++i) {
        if (std::strcmp(argv[i], "--reading") == 0)
            option = i;
    }
    if (option == 0)
        return std::nullopt;
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (option + 1 >= arguments.size()) {
        std::fputs("announcer --reading TEXT: the text is missing\n", stderr);
        return 2;
    }
    // The data folder the program would use, without seeding a new one.
    const QString programFolder = Paths::ApplicationExePath();
    const QString dataFolder =
        DataFolder::seedFolder(programFolder).isEmpty() && DataFolder::isWritable(programFolder)
            ? programFolder
            : DataFolder::userFolder();
    const ReadingFrontEnd frontEnd = ReadingFrontEnd::forDataFolder(dataFolder);
    const QString line = ReadingFrontEnd::displayLine(frontEnd.read(arguments[option + 1]));
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    return 0;
}

} // namespace announcer
