// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicecataloguebuilder.h"

#include "inifile.h"
#include "paths.h"
#include "voiceliblog.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace announcer {

#ifdef Q_OS_WIN
const QString VoiceCatalogueBuilder::SystemFolder = QStringLiteral("c:\\windows\\system32\\");
#else
const QString VoiceCatalogueBuilder::SystemFolder = QStringLiteral("/usr/bin/");
#endif

namespace {

using Kind = VoiceCatalogueBuilder::Kind;
using FolderId = VoiceCatalogueBuilder::FolderId;
using NativePath = VoiceCatalogueBuilder::NativePath;

//! One name of a folder that matters to the scan: a sub-folder or a clip.
struct FolderEntry {
    QString name;
    NativePath native; //!< sub-folders only: the path to enter
    Kind kind{Kind::File};
};

//! Compares without regard to case the way the Windows file system orders a
//! folder: both names upper-cased, so "_" and "[" come after the letters.
//! A quick path for ASCII letters.
int CompareNoCase(QStringView a, QStringView b) noexcept {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        x = x < 0x80 ? (x >= u'a' && x <= u'z' ? char16_t(x - 32) : x) : QChar::toUpper(x);
        y = y < 0x80 ? (y >= u'a' && y <= u'z' ? char16_t(y - 32) : y) : QChar::toUpper(y);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

NativePath ToNative(const QString& folder) {
#ifdef Q_OS_WIN
    return std::filesystem::path(Paths::ToFileSystem(folder).toStdWString());
#else
    return QFile::encodeName(Paths::ToFileSystem(folder));
#endif
}

#ifndef Q_OS_WIN
struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

//! True when the name ends in ".wav", ".wma" or ".mp3" in any case; checked
//! on the bytes, so other files are never decoded.
bool IsClipName(QByteArrayView name) {
    if (name.size() < 4)
        return false;
    const QByteArrayView ext = name.last(4);
    return ext.compare(".wav", Qt::CaseInsensitive) == 0 ||
           ext.compare(".wma", Qt::CaseInsensitive) == 0 ||
           ext.compare(".mp3", Qt::CaseInsensitive) == 0;
}
#endif

//! Logs why a folder adds no entries; false.
bool NotListed(const NativePath& folder, const char* reason) {
#ifdef Q_OS_WIN
    const QString name = QString::fromStdWString(folder.native());
#else
    const QString name = QFile::decodeName(folder);
#endif
    qCInfo(lcVoiceLib).noquote() << "Folder not listed:" << name << "-"
                                 << QString::fromLocal8Bit(reason);
    return false;
}

#ifndef Q_OS_WIN
//! Logs a clip or folder name that the list leaves out: its bytes as they
//! are where they are printable ASCII, "\xNN" otherwise.
void NameLeftOut(const NativePath& folder, QByteArrayView name, const char* reason) {
    QString shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            shown += QLatin1Char(c);
        else
            shown += u"\\x"_qs + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
    }
    qCInfo(lcVoiceLib).noquote() << "Left out of the list:" << shown << "in"
                                 << QFile::decodeName(folder) << "-" << reason;
}
#endif

//! Reads the sub-folders and clips of folder (in the order the file system
//! gives them) unless the folder cannot be opened or is one of ancestors.
//! Every kind of entry is admitted: hidden, read-only, links (which count as
//! what they lead to; a dangling link is a file that does not exist).
//!
//! Names that cannot be written as text leading back to the same entry are
//! left out: bytes that are not UTF-8 (every file-system call of the program
//! encodes names as UTF-8) and, away from Windows, names holding a ""
//! (which the program's path rules read as a separator).
bool ReadFolder(const NativePath& folder, const std::vector<FolderId>& ancestors, FolderId& id,
                std::vector<FolderEntry>& entries) {
#ifdef Q_OS_WIN
    namespace fs = std::filesystem;
    std::error_code error;
    id = fs::canonical(folder, error);
    if (error)
        return NotListed(folder, error.message().c_str());
    if (std::find(ancestors.cbegin(), ancestors.cend(), id) != ancestors.cend())
        return NotListed(folder, "it is its own ancestor through a link");
    fs::directory_iterator it(folder, error);
    if (error)
        return NotListed(folder, error.message().c_str());
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        FolderEntry e;
        e.name = QString::fromStdWString(it->path().filename().native());
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            e.kind = Kind::Folder;
            e.native = it->path();
        } else if (!VoiceCatalogueBuilder::IsVoiceClip(e.name)) {
            continue;
        } else if (!it->is_regular_file(typeError)) {
            e.kind = Kind::Missing;
        }
        entries.push_back(std::move(e));
    }
    return true;
#else
    const std::unique_ptr<DIR, CloseDir> dir(::opendir(folder.constData()));
    if (!dir)
        return NotListed(folder, std::strerror(errno));
    const int fd = ::dirfd(dir.get());
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return NotListed(folder, std::strerror(errno));
    id = {quint64(st.st_dev), quint64(st.st_ino)};
    if (std::find(ancestors.cbegin(), ancestors.cend(), id) != ancestors.cend())
        return NotListed(folder, "it is its own ancestor through a link");
    while (const dirent* d = ::readdir(dir.get())) {
        const QByteArrayView name(d->d_name);
        if (name == "." || name == "..")
            continue;
        // What the name leads to; anything but a folder or a regular file
        // (a FIFO, a device, a socket, a dangling link) is no file to play.
        bool isFolder = d->d_type == DT_DIR;
        bool isFile = d->d_type == DT_REG;
        if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
            struct stat target {};
            if (::fstatat(fd, d->d_name, &target, 0) == 0) {
                isFolder = S_ISDIR(target.st_mode);
                isFile = S_ISREG(target.st_mode);
            }
        }
        const Kind kind = isFolder ? Kind::Folder : (isFile ? Kind::File : Kind::Missing);
        if (kind != Kind::Folder && !IsClipName(name))
            continue;
        if (!name.isValidUtf8()) {
            NameLeftOut(folder, name, "not valid UTF-8");
            continue;
        }
        if (name.contains('\\')) {
            NameLeftOut(folder, name, "holds a \"\\\", which reads as a folder separator");
            continue;
        }
        FolderEntry& e = entries.emplace_back();
        e.name = QString::fromUtf8(name);
        e.kind = kind;
        if (kind == Kind::Folder) {
            e.native = folder;
            e.native.append(name).append('/');
        }
    }
    return true;
#endif
}

} // namespace

VoiceCatalogueBuilder::VoiceCatalogueBuilder(
    QString exePath, QIcon programIcon, std::unique_ptr<QAbstractFileIconProvider> iconProvider)
    : m_exePath{std::move(exePath)}
    , m_programIcon{std::move(programIcon)}
    , m_iconProvider{std::move(iconProvider)} {}

QString VoiceCatalogueBuilder::ResolveTarget(const QString& value, const QString& exePath) {
    if (!value.contains(u'\\') && !value.contains(u'/'))
        return SystemFolder + value;
    if (value.size() >= 2 && value[0] == u'.' && Paths::IsSeparator(value[1]))
        return exePath + value.mid(2);
    return value;
}

bool VoiceCatalogueBuilder::IsFolderTarget(const QString& target) {
    return !target.isEmpty() && Paths::IsSeparator(target.back()) && !Paths::IsUrl(target);
}

bool VoiceCatalogueBuilder::IsVoiceClip(QStringView path) noexcept {
    return path.endsWith(u".wav", Qt::CaseInsensitive) ||
           path.endsWith(u".wma", Qt::CaseInsensitive) ||
           path.endsWith(u".mp3", Qt::CaseInsensitive);
}

VoiceCatalogue VoiceCatalogueBuilder::Build() {
    m_catalogue = VoiceCatalogue{};
    m_icons.clear();
    m_themeCaches.reset();
    m_group = -1;

    // The sections, their keys and values, as ReadSections, ReadSection and
    // ReadString give them, in one read of the file.
    const TIniFile ini(Paths::ToFileSystem(m_exePath + u"lumo.ini"_qs));
    const QList<TIniFile::Section> sections = ini.ReadAll();
    if (sections.isEmpty())
        qCInfo(lcVoiceLib).noquote()
            << "The voice list is empty:" << ini.FileName()
            << (QFileInfo::exists(ini.FileName()) ? "has no sections" : "does not exist");

    m_catalogue.Images.AddImage(m_programIcon);
    for (const TIniFile::Section& section : sections) {
        m_group = m_catalogue.Groups.size();
        VoiceGroup& group = m_catalogue.Groups.emplace_back();
        group.Header = section.name;
        group.GroupID = int(m_group);

        for (qsizetype k = 0; k < section.keys.size(); ++k) {
            m_caption = section.keys[k];
            m_target = ResolveTarget(section.values.value(k), m_exePath);
            if (IsFolderTarget(m_target)) {
                ScanVoiceFolder(m_target);
            } else {
                m_workingFolder = Paths::ExtractFilePath(m_target);
                AddVoiceItem();
            }
        }
    }
    m_group = -1;
    m_icons.clear();
    m_themeCaches.reset();
    return std::exchange(m_catalogue, VoiceCatalogue{});
}

void VoiceCatalogueBuilder::AddVoiceItem(Kind kind) {
    VoiceItem item;
    item.Caption = m_caption;
    item.Target = m_target;
    item.WorkingFolder = m_workingFolder;
    if (m_target.startsWith(u"http://", Qt::CaseInsensitive))
        item.ImageIndex = 0;
    else
        item.ImageIndex = m_catalogue.Images.AddIcon(GetFileIcon(m_target, kind));
    VoiceGroup& group = m_catalogue.Groups[m_group];
    item.GroupID = group.GroupID;
    group.Items.append(m_catalogue.Items.size());
    m_catalogue.Items.append(std::move(item));
}

void VoiceCatalogueBuilder::ScanVoiceFolder(QString folder) {
    m_ancestors.clear();
    scanFolder(folder, ToNative(folder));
}

void VoiceCatalogueBuilder::scanFolder(const QString& folder, const NativePath& native) {
    FolderId id;
    std::vector<FolderEntry> entries;
    if (!ReadFolder(native, m_ancestors, id, entries))
        return;
    // Names without regard to case, as the Windows file system lists them;
    // names equal but for case in a stable order.
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        const int order = CompareNoCase(a.name, b.name);
        return order != 0 ? order < 0 : QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });

    m_ancestors.push_back(id);
    for (FolderEntry& e : entries) {
        if (e.kind == Kind::Folder) {
            scanFolder(folder % e.name % Paths::PathDelim, e.native);
            continue;
        }
        m_target = folder % e.name;
        // The folder text is shared by all its files unless the name itself
        // holds a ":" that the folder part would end at.
        m_workingFolder = e.name.contains(u':') ? Paths::ExtractFilePath(m_target) : folder;
        // The name becomes the caption in place: one string less per clip.
        e.name.chop(4);
        m_caption = std::move(e.name);
        AddVoiceItem(e.kind);
    }
    m_ancestors.pop_back();
}

QIcon VoiceCatalogueBuilder::desktopIcon(const QString& path) {
    const QFileInfo info(Paths::ToFileSystem(path));
    if (!info.isDir()) {
        // The icon provider falls back to a plain page for types whose own
        // icon the theme lacks; the type's generic icon (a loudspeaker for
        // every audio file) is the better picture. A name the theme's caches
        // show missing is not asked of Qt, whose answer to it costs a read
        // of every inherited theme's index.
        if (!m_themeCaches)
            m_themeCaches.emplace();
        const QMimeType type = m_mimeTypes.mimeTypeForFile(info);
        for (const QString& name : {type.iconName(), type.genericIconName()}) {
            if (!m_themeCaches->Lacks(name) && QIcon::hasThemeIcon(name))
                return QIcon::fromTheme(name);
        }
    }
    return m_iconProvider->icon(info);
}

QIcon VoiceCatalogueBuilder::GetFileIcon(const QString& path, Kind kind) {
    if (kind == Kind::Missing)
        return {};
    if (kind == Kind::Unknown) {
        // A FIFO, a device or a socket gets no picture, as a missing file: its
        // picture is never looked up, so nothing can open it.
        const QFileInfo info(Paths::ToFileSystem(path));
        if (info.isDir())
            kind = Kind::Folder;
        else if (info.isFile())
            kind = Kind::File;
        else
            return {};
    }
    // Icons are shared per file type: every folder shows one picture, and so
    // does every file of one extension. A file without an extension is
    // looked up on its own (a program, a script...).
    QStringView type = u"/";
    if (kind == Kind::File) {
        const qsizetype dot = path.lastIndexOf(u'.');
        if (dot < 0 || dot < Paths::LastDelimiter(path))
            return desktopIcon(path);
        type = QStringView(path).mid(dot);
    }
    if (m_lastIcon < m_icons.size() &&
        type.compare(m_icons[m_lastIcon].first, Qt::CaseInsensitive) == 0)
        return m_icons[m_lastIcon].second;
    for (m_lastIcon = 0; m_lastIcon < m_icons.size(); ++m_lastIcon) {
        if (type.compare(m_icons[m_lastIcon].first, Qt::CaseInsensitive) == 0)
            return m_icons[m_lastIcon].second;
    }
    m_icons.emplace_back(type.toString(), desktopIcon(path));
    return m_icons.back().second;
}

} // namespace announcer
