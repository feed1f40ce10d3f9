// SPDX-License-Identifier: GPL-3.0-or-later
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace announcer {

namespace Paths {

qsizetype LastDelimiter(QStringView path) noexcept {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (IsSeparator(c) || c == u':')
            return i;
    }
    return -1;
}

QString ExtractFileExt(QStringView path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || dot < LastDelimiter(path))
        return {};
    return path.mid(dot).toString();
}

QString ExtractFilePath(QStringView path) {
    return path.left(LastDelimiter(path) + 1).toString();
}

QString ExtractFileName(QStringView path) {
    return path.mid(LastDelimiter(path) + 1).toString();
}

bool IsUrl(QStringView text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

QString ToFileSystem(const QString& path) {
#ifdef Q_OS_WIN
    return path;
#else
    QString fs = path;
    fs.replace(u'\\', u'/');
    return fs;
#endif
}

bool FileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    // isFile() follows links and holds only for a regular file: a FIFO would
    // keep whoever opens it waiting for a writer, and a device has no end.
    return QFileInfo(ToFileSystem(path)).isFile();
}

bool DirectoryExists(const QString& path) {
    if (path.isEmpty())
        return false;
    return QFileInfo(ToFileSystem(path)).isDir();
}

bool ForceDirectories(const QString& path) {
    if (path.isEmpty())
        return false;
    const QString fs = ToFileSystem(path);
    QDir().mkpath(fs);
    return QFileInfo(fs).isDir();
}

bool IsSyncConflictCopy(QStringView path) {
    return ExtractFileName(path).contains(u".sync-conflict-", Qt::CaseInsensitive);
}

QString ApplicationExePath() {
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return QDir::toNativeSeparators(dir);
}

} // namespace Paths

} // namespace announcer
