// SPDX-License-Identifier: GPL-3.0-or-later
#include "xdgdesktop.h"

#include "desktoplog.h"
#include "paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace announcer {

namespace {

//! The working folder as the file system wants it; empty (the current
//! folder) when none was given.
QString workingDirectory(const QString& workingFolder) {
    return workingFolder.isEmpty() ? QString() : Paths::toFileSystem(workingFolder);
}

//! Logs why target was not handed over; false.
bool refused(const QString& target, const QString& reason) {
    qCInfo(lcDesktop).noquote() << "Not opened:" << target << "-" << reason;
    return false;
}

//! Starts program detached; logs and answers false when it cannot.
bool start(const QString& program, const QStringList& arguments, const QString& directory,
           const QString& target) {
    if (QProcess::startDetached(program, arguments, directory))
        return true;
    return refused(target, program + u" could not be started"_qs);
}

} // namespace

bool XdgDesktop::shellExecute(const QString& target, const QString& parameters,
                              const QString& workingFolder, ShowMode show) {
    if (target.isEmpty())
        return refused(target, u"no target"_qs);
    if (Paths::isUrl(target))
        return openWithDesktop(target, workingFolder);

    const QFileInfo info(Paths::toFileSystem(target));
    if (!info.exists())
        return refused(target, u"no such file or folder"_qs);
    if (info.isFile() && info.isExecutable()) {
        const QString directory = workingDirectory(workingFolder);
        // A program is never started in a folder that is not there.
        if (!directory.isEmpty() && !QFileInfo(directory).isDir())
            return refused(target, u"its working folder "_qs + directory + u" does not exist"_qs);
        if (QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(parameters),
                                    directory))
            return true;
        // A batch file runs or nothing happens; anything else that could not
        // be run (a document with a stray execute bit, as on FAT drives) is
        // opened like any document.
        if (show == ShowMode::Minimized)
            return refused(target, u"the batch file could not be started"_qs);
    } else if (show == ShowMode::Minimized && !info.isDir()) {
        return refused(target, u"a batch file that is not executable cannot run"_qs);
    }
    return openWithDesktop(info.absoluteFilePath(), workingFolder);
}

bool XdgDesktop::winExec(const QString& commandLine, ShowMode /*show*/) {
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return refused(commandLine, u"no program named"_qs);
    const QString name = arguments.takeFirst();
    const QString program = QStandardPaths::findExecutable(Paths::toFileSystem(name));
    if (program.isEmpty())
        return refused(commandLine, u"no such program on the PATH"_qs);
    return start(program, arguments, {}, commandLine);
}

bool XdgDesktop::openWithDesktop(const QString& target, const QString& workingFolder) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return refused(target, u"xdg-open is not installed"_qs);
    QString directory = workingDirectory(workingFolder);
    if (!directory.isEmpty() && !QFileInfo(directory).isDir())
        directory.clear(); // a web address's "http:" folder part is no folder
    return start(xdgOpen, {target}, directory, target);
}

} // namespace announcer
