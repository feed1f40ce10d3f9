#include "xdgdesktop.h"

#include "paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

const QStringList XdgDesktop::Recorders = {
    QStringLiteral("gnome-sound-recorder"),
    QStringLiteral("audacity"),
    QStringLiteral("krecorder"),
    QStringLiteral("audio-recorder"),
};

namespace {

//! The working folder as the file system wants it; empty (the current
//! folder) when none was given.
QString WorkingDirectory(const QString& workingFolder) {
    return workingFolder.isEmpty() ? QString() : Paths::ToFileSystem(workingFolder);
}

} // namespace

bool XdgDesktop::ShellExecute(const QString& target, const QString& parameters,
                              const QString& workingFolder, ShowMode show) {
    if (target.isEmpty())
        return false;
    if (Paths::IsUrl(target))
        return openWithDesktop(target, workingFolder);

    const QFileInfo info(Paths::ToFileSystem(target));
    if (!info.exists())
        return false;
    if (info.isFile() && info.isExecutable()) {
        const QString directory = WorkingDirectory(workingFolder);
        if (!directory.isEmpty() && !QFileInfo(directory).isDir())
            return false; // a program is never started in a folder that is not there
        if (QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(parameters),
                                    directory))
            return true;
        // A batch file runs or nothing happens; anything else that could not
        // be run (a document with a stray execute bit, as on FAT drives) is
        // opened like any document.
        if (show == ShowMode::Minimized)
            return false;
    } else if (show == ShowMode::Minimized && !info.isDir()) {
        return false; // a batch file that is not executable cannot run
    }
    return openWithDesktop(info.absoluteFilePath(), workingFolder);
}

bool XdgDesktop::WinExec(const QString& commandLine, ShowMode /*show*/) {
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return false;
    const QString name = arguments.takeFirst();
    QString program = QStandardPaths::findExecutable(Paths::ToFileSystem(name));
    if (program.isEmpty() && name.compare(u"sndrec32", Qt::CaseInsensitive) == 0) {
        for (const QString& recorder : Recorders) {
            program = QStandardPaths::findExecutable(recorder);
            if (!program.isEmpty()) {
                arguments.clear();
                break;
            }
        }
    }
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

bool XdgDesktop::openWithDesktop(const QString& target, const QString& workingFolder) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return false;
    QString directory = WorkingDirectory(workingFolder);
    if (!directory.isEmpty() && !QFileInfo(directory).isDir())
        directory.clear(); // a web address's "http:" folder part is no folder
    return QProcess::startDetached(xdgOpen, {target}, directory);
}
