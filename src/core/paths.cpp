// SPDX-License-Identifier: GPL-3.0-or-later
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace announcer {

namespace Paths {

// Splits paths as plain text and queries the file system about them. The extract functions cut at
// the index found here: with no delimiter, -1 plus 1 becomes 0, so a bare name yields an empty
// folder and itself as file name. The functions that touch the disk convert their path through
// toFileSystem first.
qsizetype lastDelimiter(QStringView path) noexcept {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (isSeparator(c) || c == u':')
            return i;
    }
    return -1;
}

QString extractFileExt(QStringView path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last delimiter belongs to a folder: in "a.b/c" the dot is at 1 and the
    // delimiter at 3.
    if (dot < 0 || dot < lastDelimiter(path))
        return {};
    return path.mid(dot).toString();
}

QString extractFilePath(QStringView path) {
    return path.left(lastDelimiter(path) + 1).toString();
}

QString extractFileName(QStringView path) {
    return path.mid(lastDelimiter(path) + 1).toString();
}

bool isUrl(QStringView text) {
    // The "+" demands a second scheme character before the colon, which keeps "c:\x" out.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

QString toFileSystem(const QString& path) {
#ifdef Q_OS_WIN
    return path;
#else
    QString fs = path;
    fs.replace(u'\\', u'/');
    return fs;
#endif
}

bool fileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    // isFile() follows links and holds only for a regular file: a FIFO would
    // keep whoever opens it waiting for a writer, and a device has no end.
    return QFileInfo(toFileSystem(path)).isFile();
}

bool directoryExists(const QString& path) {
    if (path.isEmpty())
        return false;
    return QFileInfo(toFileSystem(path)).isDir();
}

bool forceDirectories(const QString& path) {
    if (path.isEmpty())
        return false;
    const QString fs = toFileSystem(path);
    QDir().mkpath(fs);
    // The result comes from the final state, not from mkpath, so a regular file under that name
    // gives false.
    return QFileInfo(fs).isDir();
}

bool isSyncConflictCopy(QStringView path) {
    return extractFileName(path).contains(u".sync-conflict-", Qt::CaseInsensitive);
}

QString applicationExePath() {
    QString dir = QCoreApplication::applicationDirPath();
    // A program in the root folder already has the slash; adding another would double it.
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return QDir::toNativeSeparators(dir);
}

} // namespace Paths

} // namespace announcer
