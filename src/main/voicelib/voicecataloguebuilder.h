// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "voicecatalogue.h"

#include <QAbstractFileIconProvider>
#include <QIcon>
#include <QMimeDatabase>
#include <QString>

#include <filesystem>
#include <memory>
#include <vector>

namespace announcer {

//! Builds the voice list from the catalogue file ExePath + "lumo.ini" and the
//! folders that it names. One group per section in file order; one entry per
//! key, or, for a target that ends in a separator, one entry per ".wav",
//! ".wma" or ".mp3" file (or another of ClipExtensions) found depth-first
//! beneath that folder.
//!
//! Pictures: image 0 is the program's own icon; every further entry that has
//! a desktop icon adds one image, in entry order. Icons are shared per file
//! type (all folders, all files of one extension), so a folder of 100,000
//! clips asks the desktop once.
//!
//! A missing catalogue, a missing or unreadable folder and a missing target
//! are silent. A FIFO, a device or a link to one is listed as a missing file
//! is, without a picture, and never opened. A folder that is its own ancestor
//! through links is not entered again; names that no text can lead back to
//! (not UTF-8, or holding a "\" away from Windows) are left out. Every Build()
//! starts from nothing: no result, icon or file content survives from an
//! earlier build.
class VoiceCatalogueBuilder {
public:
    //! exePath: the program folder with its trailing separator. programIcon
    //! becomes image 0 (a blank white image when it is null). iconProvider
    //! gives the desktop's icons (the window passes the widgets' provider).
    VoiceCatalogueBuilder(QString exePath, QIcon programIcon,
                          std::unique_ptr<QAbstractFileIconProvider> iconProvider);

    //! Reads the catalogue file and the folders afresh and returns the list.
    [[nodiscard]] VoiceCatalogue build();

    //! The target a catalogue value names. A value without any separator is
    //! a program in the system program folder; ".\" (or "./") at the start
    //! is the program folder; anything else stays as written.
    [[nodiscard]] static QString resolveTarget(const QString& value, const QString& exePath);

    //! The folder of system programs that a bare program name resolves into.
    static const QString SystemFolder;

    //! True when target names a folder to scan: it ends in a separator and
    //! is no URL (Paths::IsUrl: "http://x.example/" is one entry, as on Windows).
    [[nodiscard]] static bool isFolderTarget(const QString& target);

    //! The extensions of the clips a folder scan lists and a double-click
    //! plays: the specified three, and the formats both media engines play
    //! beside them (FLAC, Ogg Vorbis, Opus: what recorders save).
    static constexpr const char* ClipExtensions[] = {".wav",  ".wma", ".mp3",
                                                     ".flac", ".ogg", ".opus"};
    //! True when path ends in one of ClipExtensions in any case.
    [[nodiscard]] static bool isVoiceClip(QStringView path) noexcept;
    //! The length of the clip extension path ends in; 0 for none.
    [[nodiscard]] static qsizetype clipExtensionLength(QStringView path) noexcept;
    //! "*.wav;*.wma;...": every clip extension as a file dialog's pattern.
    [[nodiscard]] static QString clipPatterns();

    //! What is known about a path before its icon is looked up (used by the
    //! folder reading inside the builder). Missing covers everything that is
    //! neither a folder nor a regular file: no such path, a dangling link, a
    //! FIFO, a device.
    enum class Kind : quint8 { Unknown, Missing, File, Folder };

    //! Direct entries are looked up before the list is made: the targets of
    //! one folder named by at least this many keys by one reading of that
    //! folder, the others one by one.
    static constexpr int FolderReadThreshold = 16;
    //! A catalogue with at least this many direct entries looks them up on a
    //! thread of its own while the list is made.
    static constexpr std::size_t LookUpThreadThreshold = 4096;

#ifdef Q_OS_WIN
    using FolderId = std::filesystem::path; // canonical path
    using NativePath = std::filesystem::path;
#else
    using FolderId = std::pair<quint64, quint64>; // device and inode
    using NativePath = QByteArray;                // as the file system spells it
#endif

private:
    //! Adds one entry for the current caption and target to the current
    //! group; kind is what the target names, Unknown for a direct entry
    //! (looked up with the others). Its picture is set once all are made.
    void AddVoiceItem(Kind kind);
    //! Adds one entry per audio file beneath folder (which ends in a separator).
    void ScanVoiceFolder(QString folder);
    void scanFolder(const QString& folder, const NativePath& native);
    //! The desktop's icon for path, which names a thing of kind, shared per
    //! file type; null when the path names no file or folder or the desktop
    //! has none.
    QIcon GetFileIcon(const QString& path, Kind kind);
    //! The desktop's icon for an existing path, looked up afresh.
    [[nodiscard]] QIcon desktopIcon(const QString& path);

    QString m_exePath;
    QIcon m_programIcon;
    VoiceCatalogue m_catalogue;
    qsizetype m_group{-1}; //!< index of the current group
    QString m_caption;
    QString m_target;
    QString m_workingFolder; //!< the folder part of m_target
    std::unique_ptr<QAbstractFileIconProvider> m_iconProvider;
    QMimeDatabase m_mimeTypes;
    //! Icons by file type (folder "/", or extension) for this build; a
    //! catalogue holds few types, so a short list searched from the last hit.
    std::vector<std::pair<QString, QIcon>> m_icons;
    //! Per entry made: what its target names (Unknown: looked up later).
    std::vector<Kind> m_kinds;
    std::size_t m_lastIcon{0};
    //! The folders the running scan is inside, outermost first, so a folder
    //! reached again through a link cycle is not entered.
    std::vector<FolderId> m_ancestors;
};

} // namespace announcer
