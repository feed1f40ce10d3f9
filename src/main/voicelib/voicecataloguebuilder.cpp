#include "voicecataloguebuilder.h"

#include "inifile.h"
#include "paths.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

#ifdef Q_OS_WIN
const QString VoiceCatalogueBuilder::SystemFolder = QStringLiteral("c:\\windows\\system32\\");
#else
const QString VoiceCatalogueBuilder::SystemFolder = QStringLiteral("/usr/bin/");
#endif

namespace {

fs::path ToNative(const QString& path) {
#ifdef Q_OS_WIN
    return fs::path(Paths::ToFileSystem(path).toStdWString());
#else
    return fs::path(QFile::encodeName(Paths::ToFileSystem(path)).toStdString());
#endif
}

//! The name of a folder entry as text; false when the name cannot be written
//! as text that leads back to the same entry: bytes that are not UTF-8 (every
//! file-system call of the program encodes names as UTF-8) or, away from
//! Windows, a "\" (which the program's path rules read as a separator).
bool NameOf(const fs::path& entry, QString& name) {
#ifdef Q_OS_WIN
    name = QString::fromStdWString(entry.filename().native());
    return true;
#else
    const std::string bytes = entry.filename().native();
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    if (!view.isValidUtf8() || view.contains('\\'))
        return false;
    name = QString::fromUtf8(view);
    return true;
#endif
}

} // namespace

VoiceCatalogueBuilder::VoiceCatalogueBuilder(QString exePath, QIcon programIcon)
    : m_exePath{std::move(exePath)}
    , m_programIcon{std::move(programIcon)} {}

QString VoiceCatalogueBuilder::ResolveTarget(const QString& value, const QString& exePath) {
    if (!value.contains(u'\\') && !value.contains(u'/'))
        return SystemFolder + value;
    if (value.size() >= 2 && value[0] == u'.' && Paths::IsSeparator(value[1]))
        return exePath + value.mid(2);
    return value;
}

bool VoiceCatalogueBuilder::IsFolderTarget(const QString& target) {
    static const QRegularExpression url(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    return !target.isEmpty() && Paths::IsSeparator(target.back()) && !url.match(target).hasMatch();
}

bool VoiceCatalogueBuilder::IsVoiceClip(QStringView path) noexcept {
    return path.endsWith(u".wav", Qt::CaseInsensitive) ||
           path.endsWith(u".wma", Qt::CaseInsensitive) ||
           path.endsWith(u".mp3", Qt::CaseInsensitive);
}

VoiceCatalogue VoiceCatalogueBuilder::Build() {
    m_catalogue = VoiceCatalogue{};
    m_icons.clear();
    m_group = -1;

    const TIniFile ini(Paths::ToFileSystem(m_exePath + u"lumo.ini"_qs));
    QStringList sections;
    ini.ReadSections(sections);

    m_catalogue.Images.AddImage(m_programIcon);
    QStringList keys;
    for (const QString& section : std::as_const(sections)) {
        m_group = m_catalogue.Groups.size();
        VoiceGroup& group = m_catalogue.Groups.emplace_back();
        group.Header = section;
        group.GroupID = int(m_group);

        keys.clear();
        ini.ReadSection(section, keys);
        for (const QString& key : std::as_const(keys)) {
            const QString value = ini.ReadString(section, key, QString());
            m_caption = key;
            m_target = ResolveTarget(value, m_exePath);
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

void VoiceCatalogueBuilder::scanFolder(const QString& folder, const fs::path& native) {
    FolderId id;
#ifdef Q_OS_WIN
    std::error_code idError;
    id = fs::canonical(native, idError);
    if (idError)
        return;
#else
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0)
        return;
    id = {quint64(st.st_dev), quint64(st.st_ino)};
#endif
    if (std::find(m_ancestors.cbegin(), m_ancestors.cend(), id) != m_ancestors.cend())
        return;

    struct Entry {
        QString key; // case-folded name: the order of the listing
        QString name;
        fs::path native;
        Kind kind{Kind::File};
    };
    std::vector<Entry> entries;
    {
        std::error_code error;
        fs::directory_iterator it(native, error);
        if (error)
            return;
        for (const fs::directory_iterator end; it != end; it.increment(error)) {
            if (error)
                break;
            const fs::directory_entry& entry = *it;
            Entry e;
            if (!NameOf(entry.path(), e.name))
                continue;
            std::error_code typeError;
            // Links count as what they lead to; a dangling link is a file
            // that does not exist.
            if (entry.is_directory(typeError)) {
                e.kind = Kind::Folder;
            } else if (!IsVoiceClip(e.name)) {
                continue;
            } else if (entry.is_symlink(typeError) && !fs::exists(entry.status(typeError))) {
                e.kind = Kind::Missing;
            }
            e.key = e.name.toCaseFolded();
            e.native = entry.path();
            entries.push_back(std::move(e));
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int byKey = QString::compare(a.key, b.key, Qt::CaseSensitive);
        return byKey != 0 ? byKey < 0 : QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });

    m_ancestors.push_back(id);
    for (Entry& e : entries) {
        if (e.kind == Kind::Folder) {
            scanFolder(folder + e.name + Paths::PathDelim, e.native);
            continue;
        }
        m_target = folder + e.name;
        m_caption = e.name.chopped(4);
        // The folder text is shared by all its files unless the name itself
        // holds a ":" that the folder part would end at.
        m_workingFolder = e.name.contains(u':') ? Paths::ExtractFilePath(m_target) : folder;
        AddVoiceItem(e.kind);
    }
    m_ancestors.pop_back();
}

QIcon VoiceCatalogueBuilder::GetFileIcon(const QString& path, Kind kind) {
    if (kind == Kind::Missing)
        return {};
    const QString fsPath = Paths::ToFileSystem(path);
    if (kind == Kind::Unknown) {
        const QFileInfo info(fsPath);
        if (!info.exists())
            return {};
        kind = info.isDir() ? Kind::Folder : Kind::File;
    }
    // Icons are shared per file type: every folder shows one picture, and so
    // does every file of one extension. A file without an extension is
    // looked up on its own (a program, a script...).
    QString type =
        kind == Kind::Folder ? QStringLiteral("/") : Paths::ExtractFileExt(fsPath).toLower();
    if (type.isEmpty())
        return m_iconProvider.icon(QFileInfo(fsPath));
    auto it = m_icons.find(type);
    if (it == m_icons.end())
        it = m_icons.insert(type, m_iconProvider.icon(QFileInfo(fsPath)));
    return *it;
}
