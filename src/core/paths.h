// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace announcer {

//! Path helpers. On Linux both "\" and "/" count as separators wherever a
//! path is taken apart, and ":" keeps its role (a drive prefix on Windows).
namespace Paths {

//! The separator the program writes when it builds a path of its own.
#ifdef Q_OS_WIN
inline constexpr QChar PathDelim = u'\\';
#else
inline constexpr QChar PathDelim = u'/';
#endif

//! True for a folder separator: "\" everywhere, and "/" too away from Windows.
[[nodiscard]] constexpr bool isSeparator(QChar c) noexcept {
#ifdef Q_OS_WIN
    return c == u'\\';
#else
    return c == u'\\' || c == u'/';
#endif
}

//! Index of the last "\", "/" or ":" in path, -1 when there is none.
[[nodiscard]] qsizetype lastDelimiter(QStringView path) noexcept;

//! The text from the last "." when it comes after the last separator or ":",
//! else the empty text. "a/b.wav" -> ".wav"; "a.b/c" -> "".
[[nodiscard]] QString extractFileExt(QStringView path);

//! The text up to and including the last separator or ":". "D:\x\y.exe" -> "D:\x\".
[[nodiscard]] QString extractFilePath(QStringView path);

//! The text after the last separator or ":". "C:a.wav" -> "a.wav"; "d/" -> "".
[[nodiscard]] QString extractFileName(QStringView path);

//! True when text is a web address or another URL ("http://...", "mailto:..."):
//! it begins with a scheme of two or more characters and a ":". A scheme of
//! one letter is a Windows drive ("c:\..."), not a URL.
[[nodiscard]] bool isUrl(QStringView text);

//! True when a file name is one of the conflict copies Syncthing keeps when
//! two desks changed a file at once ("timer.sync-conflict-20270105-101500-ABCDEFG.ini"):
//! the program never reads, plays or carries one.
[[nodiscard]] bool isSyncConflictCopy(QStringView path);

//! The path as the file system wants it: on Linux every "\" becomes "/".
[[nodiscard]] QString toFileSystem(const QString& path);

//! True when path names an existing regular file; links are followed. A
//! folder, a FIFO, a device or a socket is no file.
[[nodiscard]] bool fileExists(const QString& path);

//! True when path names an existing folder; links are followed.
[[nodiscard]] bool directoryExists(const QString& path);

//! Creates the folder with its missing parents; true when it exists afterwards.
bool forceDirectories(const QString& path);

//! The folder of the running program file with its trailing separator.
//! Valid only after the QCoreApplication exists.
[[nodiscard]] QString applicationExePath();

} // namespace Paths

} // namespace announcer
