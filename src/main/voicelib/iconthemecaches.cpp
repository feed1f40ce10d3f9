// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconthemecaches.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

#include <cstdint>
#include <cstring>

namespace announcer {

namespace {

// The cache file, all numbers big-endian:
//   header: u16 major, u16 minor, u32 hash offset, u32 folder list offset
//   hash: u32 bucket count, then per bucket the offset of its first icon
//   icon: u32 next icon in the bucket, u32 name offset, u32 image list offset
//   folder list: u32 count, then per folder the offset of its name
// Offsets count from the start of the file; names end with a NUL; an
// offset of 0xFFFFFFFF ends a bucket.
constexpr std::uint16_t CacheMajorVersion = 1;
constexpr std::uint32_t NoOffset = 0xFFFFFFFF;

//! Reads a big-endian u32 at offset; false when it is not inside data.
bool Read32(const QByteArray& data, std::uint32_t offset, std::uint32_t& value) {
    if (qsizetype(offset) > data.size() - 4)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + offset;
    value = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
            std::uint32_t(p[3]);
    return true;
}

//! The NUL-terminated string at offset; null when it does not end inside data.
const char* StringAt(const QByteArray& data, std::uint32_t offset) {
    if (qsizetype(offset) >= data.size())
        return nullptr;
    const char* begin = data.constData() + offset;
    return std::memchr(begin, '\0', std::size_t(data.size() - offset)) ? begin : nullptr;
}

//! The hash the cache's buckets are keyed by (over the name's bytes taken
//! as signed chars, as the cache's writer takes them).
std::uint32_t NameHash(const QByteArray& name) {
    if (name.isEmpty())
        return 0;
    auto h = std::uint32_t(std::int32_t(static_cast<signed char>(name[0])));
    for (qsizetype i = 1; i < name.size(); ++i)
        h = (h << 5) - h + std::uint32_t(std::int32_t(static_cast<signed char>(name[i])));
    return h;
}

enum class Listing { Listed, NotListed, Damaged };

//! Whether the cache lists name.
Listing Lists(const QByteArray& cache, const QByteArray& name) {
    std::uint32_t hashOffset = 0;
    std::uint32_t buckets = 0;
    if (!Read32(cache, 4, hashOffset) || !Read32(cache, hashOffset, buckets) || buckets == 0)
        return Listing::Damaged;
    std::uint32_t icon = NoOffset;
    if (!Read32(cache, hashOffset + 4 + 4 * (NameHash(name) % buckets), icon))
        return Listing::Damaged;
    // Every icon record takes 12 bytes, so a chain longer than that loops.
    for (qsizetype steps = cache.size() / 12; steps > 0; --steps) {
        if (icon == NoOffset)
            return Listing::NotListed;
        std::uint32_t nameOffset = 0;
        const char* listed = nullptr;
        if (!Read32(cache, icon + 4, nameOffset) || !(listed = StringAt(cache, nameOffset)))
            return Listing::Damaged;
        if (name == listed)
            return Listing::Listed;
        if (!Read32(cache, icon, icon))
            return Listing::Damaged;
    }
    return Listing::Damaged;
}

//! True when the header and the hash table are inside the file; a cache that
//! fails this answers for nothing.
bool Whole(const QByteArray& cache) {
    std::uint32_t version = 0;
    std::uint32_t hashOffset = 0;
    std::uint32_t buckets = 0;
    return Read32(cache, 0, version) && version >> 16 == CacheMajorVersion &&
           Read32(cache, 4, hashOffset) && Read32(cache, hashOffset, buckets) && buckets > 0 &&
           qsizetype(buckets) <= (cache.size() - qsizetype(hashOffset) - 4) / 4;
}

//! The themes an index.theme says its theme inherits ("Inherits=" in its
//! "[Icon Theme]" section, separated by commas).
QStringList InheritedThemes(const QString& indexFile) {
    QFile file(indexFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inThemeSection = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            // The theme's own section comes first; the folders' sections follow.
            if (inThemeSection)
                break;
            inThemeSection = line == "[Icon Theme]";
        } else if (inThemeSection && line.startsWith("Inherits")) {
            const qsizetype equals = line.indexOf('=');
            if (equals < 0 || line.left(equals).trimmed() != "Inherits")
                continue;
            QStringList parents;
            for (const QByteArray& parent : line.mid(equals + 1).split(',')) {
                if (!parent.trimmed().isEmpty())
                    parents.append(QString::fromUtf8(parent.trimmed()));
            }
            return parents;
        }
    }
    return {};
}

} // namespace

IconThemeCaches::IconThemeCaches()
    : m_searchPaths{QIcon::themeSearchPaths()}
    , m_fallbackPaths{QIcon::fallbackSearchPaths()} {
    const QString theme = QIcon::themeName();
    QStringList visited;
    m_complete = !theme.isEmpty() && addTheme(theme, visited) &&
                 (visited.contains(u"hicolor"_qs) || addTheme(u"hicolor"_qs, visited));
}

bool IconThemeCaches::addTheme(const QString& theme, QStringList& visited) {
    if (visited.contains(theme))
        return true;
    visited.append(theme);
    QString index;
    for (const QString& path : m_searchPaths) {
        const QString dir = path + u'/' + theme;
        if (!QFileInfo(dir).isDir())
            continue;
        if (index.isEmpty() && QFileInfo::exists(dir + u"/index.theme"_qs))
            index = dir + u"/index.theme"_qs;
        if (!addCache(dir))
            return false;
    }
    // A theme without an index is one Qt replaces with another: leave the
    // answer to it.
    if (index.isEmpty())
        return false;
    QStringList parents = InheritedThemes(index);
    if (parents.isEmpty() && !QIcon::fallbackThemeName().isEmpty())
        parents.append(QIcon::fallbackThemeName());
    for (const QString& parent : parents) {
        if (!addTheme(parent, visited))
            return false;
    }
    return true;
}

bool IconThemeCaches::addCache(const QString& dir) {
    const QFileInfo info(dir + u"/icon-theme.cache"_qs);
    const QDateTime written = info.lastModified();
    if (!written.isValid() || written < QFileInfo(dir).lastModified())
        return false;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray cache = file.readAll();
    if (!Whole(cache))
        return false;
    // An icon added to a folder after the cache was written is not in it.
    std::uint32_t listOffset = 0;
    std::uint32_t folders = 0;
    if (!Read32(cache, 8, listOffset) || !Read32(cache, listOffset, folders) ||
        qsizetype(folders) > cache.size() / 4)
        return false;
    for (std::uint32_t i = 0; i < folders; ++i) {
        std::uint32_t nameOffset = 0;
        if (!Read32(cache, listOffset + 4 + 4 * i, nameOffset))
            return false;
        const char* folder = StringAt(cache, nameOffset);
        if (!folder)
            return false;
        const QDateTime changed = QFileInfo(dir + u'/' + QString::fromUtf8(folder)).lastModified();
        if (changed.isValid() && written < changed)
            return false;
    }
    m_caches.push_back(std::move(cache));
    return true;
}

bool IconThemeCaches::Lacks(const QString& name) const {
    if (!m_complete || name.isEmpty())
        return false;
    const QByteArray key = name.toUtf8();
    for (const QByteArray& cache : m_caches) {
        if (Lists(cache, key) != Listing::NotListed)
            return false;
    }
    // Icons outside any theme, in the folders themselves.
    for (const QStringList* paths : {&m_searchPaths, &m_fallbackPaths}) {
        for (const QString& path : *paths) {
            for (const char* suffix : {".png", ".svg", ".svgz", ".xpm"}) {
                if (QFileInfo::exists(path + u'/' + name + QLatin1String(suffix)))
                    return false;
            }
        }
    }
    return true;
}

} // namespace announcer
