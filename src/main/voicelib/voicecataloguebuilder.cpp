// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicecataloguebuilder.h"

#include "inifile.h"
#include "paths.h"
#include "voiceliblog.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringBuilder>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <numeric>
#include <thread>
#include <utility>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
int compareNoCase(QStringView a, QStringView b) noexcept {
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

NativePath toNative(const QString& folder) {
#ifdef Q_OS_WIN
    return std::filesystem::path(Paths::toFileSystem(folder).toStdWString());
#else
    return QFile::encodeName(Paths::toFileSystem(folder));
#endif
}

#ifndef Q_OS_WIN
struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

//! True when the name ends in a clip's extension in any case; checked on
//! the bytes, so other files are never decoded.
bool isClipName(QByteArrayView name) {
    return std::any_of(std::begin(VoiceCatalogueBuilder::ClipExtensions),
                       std::end(VoiceCatalogueBuilder::ClipExtensions), [name](const char* ext) {
                           const QByteArrayView e(ext);
                           return name.size() >= e.size() &&
                                  name.last(e.size()).compare(e, Qt::CaseInsensitive) == 0;
                       });
}
#endif

//! Logs why a folder adds no entries; false.
bool notListed(const NativePath& folder, const char* reason) {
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
void nameLeftOut(const NativePath& folder, QByteArrayView name, const char* reason) {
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
bool readFolder(const NativePath& folder, const std::vector<FolderId>& ancestors, FolderId& id,
                std::vector<FolderEntry>& entries) {
#ifdef Q_OS_WIN
    namespace fs = std::filesystem;
    std::error_code error;
    id = fs::canonical(folder, error);
    if (error)
        return notListed(folder, error.message().c_str());
    if (std::find(ancestors.cbegin(), ancestors.cend(), id) != ancestors.cend())
        return notListed(folder, "it is its own ancestor through a link");
    fs::directory_iterator it(folder, error);
    if (error)
        return notListed(folder, error.message().c_str());
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        FolderEntry e;
        e.name = QString::fromStdWString(it->path().filename().native());
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            e.kind = Kind::Folder;
            e.native = it->path();
        } else if (!VoiceCatalogueBuilder::isVoiceClip(e.name) ||
                   Paths::isSyncConflictCopy(e.name)) {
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
        return notListed(folder, std::strerror(errno));
    const int fd = ::dirfd(dir.get());
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return notListed(folder, std::strerror(errno));
    id = {quint64(st.st_dev), quint64(st.st_ino)};
    if (std::find(ancestors.cbegin(), ancestors.cend(), id) != ancestors.cend())
        return notListed(folder, "it is its own ancestor through a link");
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
        if (kind != Kind::Folder && !isClipName(name))
            continue;
        if (!name.isValidUtf8()) {
            nameLeftOut(folder, name, "not valid UTF-8");
            continue;
        }
        if (name.contains('\\')) {
            nameLeftOut(folder, name, "holds a \"\\\", which reads as a folder separator");
            continue;
        }
        if (kind != Kind::Folder && name.contains(".sync-conflict-")) {
            nameLeftOut(folder, name, "is a conflict copy Syncthing kept");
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

//! What path names, as QFileInfo's isDir() and isFile() tell (links
//! followed): a folder, a regular file, or nothing to open.
Kind kindOfPath(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return Kind::Folder;
    return info.isFile() ? Kind::File : Kind::Missing;
}

//! Names (without "/") in one folder, each with the entry it is the path of.
using FolderNames = std::vector<std::pair<QByteArrayView, std::size_t>>;

#ifndef Q_OS_WIN
//! The kind of name in the open folder dir, links followed.
Kind kindAt(int dir, const char* name) {
    struct stat st {};
    if (::fstatat(dir, name, &st, 0) != 0)
        return Kind::Missing;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    return S_ISREG(st.st_mode) ? Kind::File : Kind::Missing;
}

//! Sets kinds[i] for every name of names, all in folder (the path up to and
//! including its last "/"). The folder is opened once and its listing gives
//! the types, so a name costs no path look-up of its own. A link, and a name
//! the listing did not show (a file system that matches names without regard
//! to case; a listing cut short because it is far longer than the names), is
//! looked up inside the open folder.
void readKinds(const QByteArray& folder, const FolderNames& names, std::vector<Kind>& kinds) {
    const std::unique_ptr<DIR, CloseDir> dir(::opendir(folder.constData()));
    if (!dir) {
        const int error = errno;
        for (const auto& [name, i] : names) {
            // A folder that may be searched but not listed still leads to its files.
            kinds[i] = error == ENOENT || error == ENOTDIR
                           ? Kind::Missing
                           : kindOfPath(QFile::decodeName(folder + name.toByteArray()));
        }
        return;
    }
    const int fd = ::dirfd(dir.get());
    // The listing shows names even where the folder may not be searched and
    // nothing in it can be reached: there each path is asked for itself.
    if (::faccessat(fd, ".", X_OK, AT_EACCESS) != 0) {
        for (const auto& [name, i] : names)
            kinds[i] = kindOfPath(QFile::decodeName(folder + name.toByteArray()));
        return;
    }
    // Each name with its first entry: a name keyed twice is looked up once.
    QHash<QByteArrayView, std::size_t> wanted;
    wanted.reserve(qsizetype(names.size()));
    for (const auto& [name, i] : names) {
        if (!wanted.contains(name))
            wanted.insert(name, i);
    }
    qsizetype left = wanted.size();
    // A folder far larger than the names asked of it is read only so far,
    // so the cost stays in proportion to the keys.
    const std::size_t budget = std::max<std::size_t>(4096, 16 * names.size());
    for (std::size_t read = 0; left > 0 && read < budget; ++read) {
        const dirent* d = ::readdir(dir.get());
        if (!d)
            break;
        const auto it = wanted.constFind(QByteArrayView(d->d_name));
        if (it == wanted.cend() || kinds[*it] != Kind::Unknown)
            continue;
        --left;
        switch (d->d_type) {
        case DT_DIR:
            kinds[*it] = Kind::Folder;
            break;
        case DT_REG:
            kinds[*it] = Kind::File;
            break;
        case DT_LNK:
        case DT_UNKNOWN:
            kinds[*it] = kindAt(fd, d->d_name);
            break;
        default: // a FIFO, a device, a socket
            kinds[*it] = Kind::Missing;
            break;
        }
    }
    for (const auto& [name, i] : names) {
        const std::size_t first = wanted.value(name);
        if (kinds[first] == Kind::Unknown)
            kinds[first] = kindAt(fd, name.toByteArray().constData());
        kinds[i] = kinds[first];
    }
}
#endif

#ifndef Q_OS_WIN
//! Appends the bytes the file system spells path with (UTF-8, every "\" a
//! "/") to out. False, with out as it was, for a path that holds a NUL or a
//! lone surrogate, whose bytes are not simply those.
bool appendNative(QStringView path, QByteArray& out) {
    const qsizetype start = out.size();
    if (out.capacity() - start < 3 * path.size())
        out.reserve(std::max(2 * out.capacity(), start + 3 * path.size()));
    out.resize(start + 3 * path.size());
    auto* to = reinterpret_cast<unsigned char*>(out.data() + start);
    const char16_t* from = path.utf16();
    const char16_t* const end = from + path.size();
    for (; from != end; ++from) {
        const char32_t c = *from;
        if (c < 0x80) {
            if (c == 0)
                break;
            *to++ = c == u'\\' ? '/' : (unsigned char)c;
        } else if (c < 0x800) {
            *to++ = 0xc0 | (c >> 6);
            *to++ = 0x80 | (c & 0x3f);
        } else if (QChar::isSurrogate(c)) {
            if (!QChar::isHighSurrogate(c) || from + 1 == end || !QChar::isLowSurrogate(from[1]))
                break;
            const char32_t u = QChar::surrogateToUcs4(char16_t(c), from[1]);
            ++from;
            *to++ = 0xf0 | (u >> 18);
            *to++ = 0x80 | ((u >> 12) & 0x3f);
            *to++ = 0x80 | ((u >> 6) & 0x3f);
            *to++ = 0x80 | (u & 0x3f);
        } else {
            *to++ = 0xe0 | (c >> 12);
            *to++ = 0x80 | ((c >> 6) & 0x3f);
            *to++ = 0x80 | (c & 0x3f);
        }
    }
    if (from != end) {
        out.resize(start);
        return false;
    }
    out.resize(to - reinterpret_cast<unsigned char*>(out.data()));
    return true;
}
#endif

//! What each of many paths names, as KindOfPath() tells of the path the file
//! system spells it with. Away from Windows, the paths in a folder that holds
//! many of them are told by one reading of that folder (ReadKinds()). The
//! work is shared by every thread that calls Work(): each takes the next
//! folder nobody has taken.
class KindLookUp {
public:
    //! paths must stay as they are until the last Work() has returned.
    explicit KindLookUp(const std::vector<QStringView>& paths)
        : m_paths{paths}
        , m_kinds(paths.size(), Kind::Unknown) {}

    //! The first call sorts the paths by folder before any folder is read; a
    //! call that comes meanwhile returns at once, leaving the work to it.
    void work() {
        if (!m_started.exchange(true)) {
            group();
            m_grouped.store(true, std::memory_order_release);
        } else if (!m_grouped.load(std::memory_order_acquire)) {
            return;
        }
        FolderNames names;
        QByteArray folderBytes;
        QByteArray nameBytes;
        std::vector<qsizetype> ends;
        for (std::size_t f; (f = m_next.fetch_add(1)) < m_folders.size();)
            readFolder(m_folders[f], names, folderBytes, nameBytes, ends);
    }

    //! The kinds, in the order of the paths; once every Work() has returned.
    [[nodiscard]] std::vector<Kind> take() { return std::move(m_kinds); }

private:
    using Folder = std::pair<QStringView, std::vector<std::size_t>>;

    void one(std::size_t i) { m_kinds[i] = kindOfPath(Paths::toFileSystem(m_paths[i].toString())); }

    //! The paths by folder (the text up to and including the last
    //! separator); a catalogue's keys mostly come folder by folder.
    void group() {
#ifdef Q_OS_WIN
        for (std::size_t i = 0; i < m_paths.size(); ++i)
            one(i);
#else
        QHash<QStringView, std::size_t> index;
        std::size_t current = 0;
        for (std::size_t i = 0; i < m_paths.size(); ++i) {
            const QStringView path = m_paths[i];
            const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
            if (slash < 0 || slash == path.size() - 1) {
                one(i); // no name to look for in a folder
                continue;
            }
            const QStringView folder = path.first(slash + 1);
            if (m_folders.empty() || m_folders[current].first != folder) {
                const auto it = index.constFind(folder);
                if (it != index.cend()) {
                    current = *it;
                } else {
                    current = m_folders.size();
                    index.insert(folder, current);
                    m_folders.emplace_back(folder, std::vector<std::size_t>());
                }
            }
            m_folders[current].second.push_back(i);
        }
#endif
    }

    void readFolder(const Folder& folder, FolderNames& names, QByteArray& folderBytes,
                    QByteArray& nameBytes, std::vector<qsizetype>& ends) {
#ifndef Q_OS_WIN
        const auto& [text, members] = folder;
        folderBytes.clear();
        if (members.size() < std::size_t(VoiceCatalogueBuilder::FolderReadThreshold) ||
            !appendNative(text, folderBytes)) {
            for (const std::size_t i : members)
                one(i);
            return;
        }
        // The names' bytes side by side, then a view of each.
        nameBytes.clear();
        ends.clear();
        for (const std::size_t i : members)
            ends.push_back(
                appendNative(m_paths[i].sliced(text.size()), nameBytes) ? nameBytes.size() : -1);
        names.clear();
        qsizetype begin = 0;
        for (std::size_t m = 0; m < members.size(); ++m) {
            if (ends[m] < 0) {
                one(members[m]);
                continue;
            }
            names.emplace_back(QByteArrayView(nameBytes.constData() + begin, ends[m] - begin),
                               members[m]);
            begin = ends[m];
        }
        readKinds(folderBytes, names, m_kinds);
#else
        Q_UNUSED(folder);
        Q_UNUSED(names);
        Q_UNUSED(folderBytes);
        Q_UNUSED(nameBytes);
        Q_UNUSED(ends);
#endif
    }

    const std::vector<QStringView>& m_paths;
    std::vector<Kind> m_kinds;
    std::vector<Folder> m_folders;
    std::atomic_bool m_started{false};
    std::atomic_bool m_grouped{false};
    std::atomic<std::size_t> m_next{0};
};

//! True for a target that shows the program's own picture: its first seven
//! characters are "http://" in any case.
bool isWebAddress(const QString& target) {
    return target.startsWith(u"http://", Qt::CaseInsensitive);
}

} // namespace

VoiceCatalogueBuilder::VoiceCatalogueBuilder(
    QString exePath, QIcon programIcon, std::unique_ptr<QAbstractFileIconProvider> iconProvider)
    : m_exePath{std::move(exePath)}
    , m_programIcon{std::move(programIcon)}
    , m_iconProvider{std::move(iconProvider)} {}

QString VoiceCatalogueBuilder::resolveTarget(const QString& value, const QString& exePath) {
    if (!value.contains(u'\\') && !value.contains(u'/'))
        return SystemFolder + value;
    if (value.size() >= 2 && value[0] == u'.' && Paths::isSeparator(value[1]))
        return exePath % QStringView(value).sliced(2);
    return value;
}

bool VoiceCatalogueBuilder::isFolderTarget(const QString& target) {
    return !target.isEmpty() && Paths::isSeparator(target.back()) && !Paths::isUrl(target);
}

qsizetype VoiceCatalogueBuilder::clipExtensionLength(QStringView path) noexcept {
    for (const char* ext : ClipExtensions) {
        const QLatin1StringView e(ext);
        if (path.endsWith(e, Qt::CaseInsensitive))
            return e.size();
    }
    return 0;
}

bool VoiceCatalogueBuilder::isVoiceClip(QStringView path) noexcept {
    return clipExtensionLength(path) > 0;
}

QString VoiceCatalogueBuilder::clipPatterns() {
    QStringList patterns;
    for (const char* ext : ClipExtensions)
        patterns << u'*' + QLatin1StringView(ext);
    return patterns.join(u';');
}

VoiceCatalogue VoiceCatalogueBuilder::build() {
    m_catalogue = VoiceCatalogue{};
    m_icons.clear();
    m_group = -1;
    m_kinds.clear();

    // The sections, their keys and values, as ReadSections, ReadSection and
    // ReadString give them, in one read of the file.
    const TIniFile ini(Paths::toFileSystem(m_exePath + u"lumo.ini"_qs));
    QList<TIniFile::Section> sections = ini.readAll();
    if (sections.isEmpty())
        qCInfo(lcVoiceLib).noquote()
            << "The voice list is empty:" << ini.FileName()
            << (QFileInfo::exists(ini.FileName()) ? "has no sections" : "does not exist");

    // Every key's target first. What the direct entries name is looked up
    // together, folder by folder, and for a large catalogue on a thread of
    // its own while the entries are made; their pictures come last, in entry
    // order.
    std::vector<QString> targets;
    std::vector<QStringView> checked; // the direct entries' targets but web addresses
    targets.reserve(std::size_t(std::accumulate(
        sections.cbegin(), sections.cend(), qsizetype(0),
        [](qsizetype n, const TIniFile::Section& section) { return n + section.keys.size(); })));
    for (TIniFile::Section& section : sections) {
        for (qsizetype k = 0; k < section.keys.size(); ++k)
            targets.push_back(resolveTarget(section.values.value(k), m_exePath));
        section.values = QStringList(); // no longer needed: its memory serves the entries
    }
    for (const QString& target : targets) {
        if (!isFolderTarget(target) && !isWebAddress(target))
            checked.emplace_back(target);
    }
    KindLookUp lookUp(checked);
    std::jthread looking;
    if (checked.size() >= LookUpThreadThreshold)
        looking = std::jthread([&lookUp] { lookUp.work(); });
    else
        lookUp.work();

    // Room for one entry per key at least (a folder adds more).
    m_catalogue.Items.reserve(qsizetype(targets.size()));
    m_kinds.reserve(targets.size());
    m_catalogue.Groups.reserve(sections.size());
    std::size_t key = 0;
    for (const TIniFile::Section& section : sections) {
        m_group = m_catalogue.Groups.size();
        VoiceGroup& group = m_catalogue.Groups.emplace_back();
        group.Header = section.name;
        group.GroupID = int(m_group);
        group.Items.reserve(section.keys.size());

        for (qsizetype k = 0; k < section.keys.size(); ++k) {
            m_caption = section.keys[k];
            // A copy, not a move: the look-up may still be reading the text.
            m_target = targets[key++];
            if (isFolderTarget(m_target)) {
                ScanVoiceFolder(m_target);
                continue;
            }
            // Entries of one folder share its text.
            const qsizetype end = Paths::lastDelimiter(m_target) + 1;
            if (QStringView(m_target).first(end) != m_workingFolder)
                m_workingFolder = m_target.first(end);
            AddVoiceItem(Kind::Unknown);
        }
    }
    lookUp.work(); // what the thread has not yet begun
    if (looking.joinable())
        looking.join();
    const std::vector<Kind> kinds = lookUp.take();

    m_catalogue.Images.addImage(m_programIcon);
    std::size_t direct = 0;
    for (qsizetype i = 0; i < m_catalogue.Items.size(); ++i) {
        VoiceItem& item = m_catalogue.Items[i];
        if (isWebAddress(item.Target)) {
            item.ImageIndex = 0;
            continue;
        }
        const Kind kind = m_kinds[std::size_t(i)];
        item.ImageIndex = m_catalogue.Images.addIcon(
            GetFileIcon(item.Target, kind == Kind::Unknown ? kinds[direct++] : kind));
    }
    m_kinds.clear();
    m_group = -1;
    m_icons.clear();
    return std::exchange(m_catalogue, VoiceCatalogue{});
}

void VoiceCatalogueBuilder::AddVoiceItem(Kind kind) {
    VoiceItem item;
    item.Caption = m_caption;
    item.Target = m_target;
    item.WorkingFolder = m_workingFolder;
    VoiceGroup& group = m_catalogue.Groups[m_group];
    item.GroupID = group.GroupID;
    group.Items.append(m_catalogue.Items.size());
    m_catalogue.Items.append(std::move(item));
    m_kinds.push_back(kind);
}

void VoiceCatalogueBuilder::ScanVoiceFolder(QString folder) {
    m_ancestors.clear();
    scanFolder(folder, toNative(folder));
}

void VoiceCatalogueBuilder::scanFolder(const QString& folder, const NativePath& native) {
    FolderId id;
    std::vector<FolderEntry> entries;
    if (!readFolder(native, m_ancestors, id, entries))
        return;
    // Names without regard to case, as the Windows file system lists them;
    // names equal but for case in a stable order.
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        const int order = compareNoCase(a.name, b.name);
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
        m_workingFolder = e.name.contains(u':') ? Paths::extractFilePath(m_target) : folder;
        // The name becomes the caption in place: one string less per clip.
        e.name.chop(VoiceCatalogueBuilder::clipExtensionLength(e.name));
        m_caption = std::move(e.name);
        AddVoiceItem(e.kind);
    }
    m_ancestors.pop_back();
}

QIcon VoiceCatalogueBuilder::desktopIcon(const QString& path) {
    const QFileInfo info(Paths::toFileSystem(path));
    if (!info.isDir()) {
        // The type's generic icon (a loudspeaker for every audio file), which
        // every freedesktop theme has: the icon provider would ask for the
        // type's own name first ("audio-x-wav", which Adwaita lacks), and
        // the answer to a name the theme lacks costs a read of every
        // inherited theme's index; without it, it falls back to a plain page.
        const QString generic = m_mimeTypes.mimeTypeForFile(info).genericIconName();
        if (QIcon::hasThemeIcon(generic))
            return QIcon::fromTheme(generic);
    }
    return m_iconProvider->icon(info);
}

QIcon VoiceCatalogueBuilder::GetFileIcon(const QString& path, Kind kind) {
    // A FIFO, a device or a socket gets no picture, as a missing file: its
    // picture is never looked up, so nothing can open it.
    if (kind != Kind::File && kind != Kind::Folder)
        return {};
    // Icons are shared per file type: every folder shows one picture, and so
    // does every file of one extension. A file without an extension is
    // looked up on its own (a program, a script...).
    QStringView type = u"/";
    if (kind == Kind::File) {
        const qsizetype dot = path.lastIndexOf(u'.');
        if (dot < 0 || dot < Paths::lastDelimiter(path))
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
