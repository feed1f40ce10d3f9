// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedulearchive.h"

#include "exception.h"
#include "exceptiondayfile.h"
#include "paths.h"
#include "sharedlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <numeric>
#include <optional>

#include <sys/stat.h>

namespace announcer {

namespace {

// Packs the schedule, its rules, its exception days and the clips it names into one zip file, and
// brings such a file back in. Export() rewrites clip paths inside the data folder as relative ones
// and replaces the target only when the archive is complete. Import takes two steps: read()
// unpacks into a staging folder and checks everything there, then apply() moves the clips into
// place and writes the ini files. The loaded sections and the list of staged clips carry the state
// from the first step to the second, so a refused archive leaves the schedule as it was.
constexpr auto ManifestName = "schedule.ini";
constexpr auto ScheduleName = "timer.ini";
constexpr auto RulesName = "timer.rules.ini";
constexpr auto DaysName = "timer.exceptions.ini";
constexpr auto ClipsPrefix = "clips/";
// Both limits count UTF-8 bytes, not characters: 86 Chinese characters of three bytes each make
// 258 and are too long for one name.
constexpr qsizetype MaxNameBytes = 255;
constexpr qsizetype MaxPathBytes = 4096;

//! libarchive, opened the first time a schedule is exported or imported:
//! with libxml2, Nettle, ACL and bzip2 it would cost every start the dynamic
//! loader's work for a feature few starts use.
struct Libarchive {
    // decltype takes each pointer's type from the libarchive headers without calling or linking
    // the function, so a call through the pointer is still type-checked.
    decltype(&::archive_entry_filetype) entry_filetype{};
    decltype(&::archive_entry_free) entry_free{};
    decltype(&::archive_entry_hardlink) entry_hardlink{};
    decltype(&::archive_entry_new) entry_new{};
    decltype(&::archive_entry_pathname) entry_pathname{};
    decltype(&::archive_entry_pathname_utf8) entry_pathname_utf8{};
    decltype(&::archive_entry_set_filetype) entry_set_filetype{};
    decltype(&::archive_entry_set_mtime) entry_set_mtime{};
    decltype(&::archive_entry_set_pathname_utf8) entry_set_pathname_utf8{};
    decltype(&::archive_entry_set_perm) entry_set_perm{};
    decltype(&::archive_entry_set_size) entry_set_size{};
    decltype(&::archive_entry_symlink) entry_symlink{};
    decltype(&::archive_error_string) error_string{};
    decltype(&::archive_read_data) read_data{};
    decltype(&::archive_read_data_skip) read_data_skip{};
    decltype(&::archive_read_free) read_free{};
    decltype(&::archive_read_new) read_new{};
    decltype(&::archive_read_next_header) read_next_header{};
    decltype(&::archive_read_open_filename) read_open_filename{};
    decltype(&::archive_read_support_format_zip) read_support_format_zip{};
    decltype(&::archive_write_close) write_close{};
    decltype(&::archive_write_data) write_data{};
    decltype(&::archive_write_free) write_free{};
    decltype(&::archive_write_header) write_header{};
    decltype(&::archive_write_new) write_new{};
    decltype(&::archive_write_open_fd) write_open_fd{};
    decltype(&::archive_write_set_format_zip) write_set_format_zip{};
    QString error; //!< naming the library when it or a function is missing

    static constexpr char Library[] = "libarchive.so.13";

    // Each string must name the same function as its field, since the compiler cannot compare the
    // two. A newly used libarchive function needs a field above and a line here.
    void resolve(SharedLibrary& library) {
        library.resolve(entry_filetype, "archive_entry_filetype");
        library.resolve(entry_free, "archive_entry_free");
        library.resolve(entry_hardlink, "archive_entry_hardlink");
        library.resolve(entry_new, "archive_entry_new");
        library.resolve(entry_pathname, "archive_entry_pathname");
        library.resolve(entry_pathname_utf8, "archive_entry_pathname_utf8");
        library.resolve(entry_set_filetype, "archive_entry_set_filetype");
        library.resolve(entry_set_mtime, "archive_entry_set_mtime");
        library.resolve(entry_set_pathname_utf8, "archive_entry_set_pathname_utf8");
        library.resolve(entry_set_perm, "archive_entry_set_perm");
        library.resolve(entry_set_size, "archive_entry_set_size");
        library.resolve(entry_symlink, "archive_entry_symlink");
        library.resolve(error_string, "archive_error_string");
        library.resolve(read_data, "archive_read_data");
        library.resolve(read_data_skip, "archive_read_data_skip");
        library.resolve(read_free, "archive_read_free");
        library.resolve(read_new, "archive_read_new");
        library.resolve(read_next_header, "archive_read_next_header");
        library.resolve(read_open_filename, "archive_read_open_filename");
        library.resolve(read_support_format_zip, "archive_read_support_format_zip");
        library.resolve(write_close, "archive_write_close");
        library.resolve(write_data, "archive_write_data");
        library.resolve(write_free, "archive_write_free");
        library.resolve(write_header, "archive_write_header");
        library.resolve(write_new, "archive_write_new");
        library.resolve(write_open_fd, "archive_write_open_fd");
        library.resolve(write_set_format_zip, "archive_write_set_format_zip");
    }

    // Export() and unpack() test error before their first call through a pointer; the helpers rely
    // on that and do not test it again.
    static const Libarchive& get() { return SharedLibrary::functions<Libarchive>(); }
};

using ReadArchive = std::unique_ptr<archive, decltype(Libarchive::read_free)>;
using WriteArchive = std::unique_ptr<archive, decltype(Libarchive::write_free)>;
using Entry = std::unique_ptr<archive_entry, decltype(Libarchive::entry_free)>;

// The message opens with the words read() looks for to tell a finished refusal from a plain error,
// so the two texts must change together.
Exception refused(const QString& file, const QString& why) {
    return Exception(QCoreApplication::translate("announcer::ScheduleArchive",
                                                 "无法导入 %1：%2。定时表没有改动。")
                         .arg(QDir::toNativeSeparators(file), why));
}

// libarchive may have no text for an error and then returns null, which must not reach QString as
// the message.
QString archiveError(archive* a) {
    const Libarchive& lib = Libarchive::get();
    const char* text = lib.error_string(a);
    return text ? QString::fromLocal8Bit(text)
                : QCoreApplication::translate("announcer::ScheduleArchive", "未知错误");
}

//! A relative path that stays inside the folder it is taken from: "/"
//! separated, no empty, "." or ".." part, no "\" (which would read as a
//! separator elsewhere), nothing too long.
bool safeRelative(QStringView path) {
    // The length is that of the whole path; the loop below measures each part by itself.
    if (path.isEmpty() || path.toUtf8().size() > MaxPathBytes || path.contains(u'\\') ||
        path.contains(QChar(0)))
        return false;
    // Splitting keeps empty parts, so "/etc/x", "a//b" and "a/" are all refused here, just like
    // "a/../b".
    for (const QStringView part : path.split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u".." || part.toUtf8().size() > MaxNameBytes)
            return false;
    }
    return true;
}

//! The path of value relative to the data folder, when value names a place
//! inside it: written as "./x" or ".\x", or absolute and under the folder
//! (as written, or through the links it passes).
std::optional<QString> relativeInData(const QString& value, const QString& data,
                                      const QString& canonicalData) {
    // A relative value is cleaned before it is checked: ".\a\..\b.mp3" becomes "b.mp3" and passes,
    // while "./../x" becomes "../x" and gives nothing.
    if (value.size() > 2 && value[0] == u'.' && Paths::isSeparator(value[1])) {
        QString rel = value.mid(2);
        rel.replace(u'\\', u'/');
        rel = QDir::cleanPath(rel);
        return safeRelative(rel) ? std::optional<QString>(rel) : std::nullopt;
    }
    const QString fs = Paths::toFileSystem(value);
    // A relative value without the leading dot and separator is not taken as a place in the data
    // folder.
    if (!QDir::isAbsolutePath(fs))
        return std::nullopt;
    const QString clean = QDir::cleanPath(fs);
    for (const QString& folder : {data, canonicalData}) {
        // The added "/" keeps a neighbour out: "/home/data2/x" starts with "/home/data" but does
        // not lie in it.
        if (!folder.isEmpty() && clean.startsWith(folder + u'/')) {
            const QString rel = clean.mid(folder.size() + 1);
            return safeRelative(rel) ? std::optional<QString>(rel) : std::nullopt;
        }
    }
    // Second try, through links: a path written elsewhere may still end up in the data folder.
    // canonicalFilePath() is empty for a file that does not exist, so a missing file gives nothing
    // here.
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    if (!canonical.isEmpty() && !canonicalData.isEmpty() &&
        canonical.startsWith(canonicalData + u'/')) {
        const QString rel = canonical.mid(canonicalData.size() + 1);
        return safeRelative(rel) ? std::optional<QString>(rel) : std::nullopt;
    }
    return std::nullopt;
}

// Copies one file into the archive in blocks of 64 KiB. The caller owns the archive and closes it;
// a failure throws and leaves the clean-up to the caller.
void addFile(archive* w, const QString& name, const QString& path) {
    const Libarchive& lib = Libarchive::get();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw Exception(QCoreApplication::translate("announcer::ScheduleArchive", "无法读取文件 %1")
                            .arg(QDir::toNativeSeparators(path)));
    const Entry entry(lib.entry_new(), lib.entry_free);
    lib.entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    // The size goes into the header before any data, so the loop below has to deliver a matching
    // number of bytes.
    lib.entry_set_size(entry.get(), in.size());
    lib.entry_set_filetype(entry.get(), AE_IFREG);
    // Fixed permissions: those of the source file do not travel with the export.
    lib.entry_set_perm(entry.get(), 0644);
    lib.entry_set_mtime(entry.get(), QFileInfo(path).lastModified().toSecsSinceEpoch(), 0);
    if (lib.write_header(w, entry.get()) != ARCHIVE_OK)
        throw Exception(archiveError(w));
    QByteArray block(1 << 16, Qt::Uninitialized);
    qint64 left = in.size();
    while (left > 0) {
        const qint64 n = in.read(block.data(), std::min<qint64>(block.size(), left));
        // End of file counts as an error too: bytes are still owed here, so the file has become
        // shorter since its size was taken.
        if (n <= 0)
            throw Exception(
                QCoreApplication::translate("announcer::ScheduleArchive", "无法读取文件 %1")
                    .arg(QDir::toNativeSeparators(path)));
        if (lib.write_data(w, block.constData(), size_t(n)) < 0)
            throw Exception(archiveError(w));
        left -= n;
    }
}

//! Reads the current entry's data into out, refusing more than limit bytes.
bool readData(archive* a, QIODevice& out, qint64 limit, qint64& total) {
    const Libarchive& lib = Libarchive::get();
    QByteArray block(1 << 16, Qt::Uninitialized);
    qint64 size = 0;
    for (;;) {
        const la_ssize_t n = lib.read_data(a, block.data(), size_t(block.size()));
        if (n < 0)
            throw Exception(archiveError(a));
        if (n == 0)
            return true;
        // Counts the bytes that really come out of the archive rather than a size its header
        // states, and does so before writing them. With a limit of 100,000, the second block of
        // 65,536 brings the size to 131,072 and is refused unwritten.
        size += n;
        total += n;
        if (size > limit || total > ScheduleArchive::MaxTotalBytes)
            return false;
        if (out.write(block.constData(), n) != n)
            throw Exception(
                QCoreApplication::translate("announcer::ScheduleArchive", "磁盘空间不足"));
    }
}

// Different sizes settle it without reading. A file that cannot be opened counts as different, so
// placeFor() picks another name instead of reusing that file.
bool sameContent(const QString& a, const QString& b) {
    QFile fa(a);
    QFile fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    }
    return true;
}

} // namespace

// The staging folder lies inside the data folder so that apply() can move clips into place by
// renaming them. Its path is built from m_dataFolder, which therefore has to be declared before
// m_staging in the class.
ScheduleArchive::ScheduleArchive(const QString& dataFolder)
    : m_dataFolder{QDir(Paths::toFileSystem(dataFolder)).absolutePath()}
    , m_staging{m_dataFolder + u"/.announcer-import-XXXXXX"_qs} {}

ScheduleArchive::~ScheduleArchive() = default;

// Works on a copy of the schedule in memory: the paths are rewritten there and the user's own
// files are only read.
void ScheduleArchive::Export(const QString& dataFolder, const QString& archivePath) {
    const Libarchive& lib = Libarchive::get();
    if (!lib.error.isEmpty())
        throw Exception(
            QCoreApplication::translate("announcer::ScheduleArchive", "无法导出到 %1：%2")
                .arg(QDir::toNativeSeparators(Paths::toFileSystem(archivePath)), lib.error));
    const QString data = QDir(Paths::toFileSystem(dataFolder)).absolutePath();
    const QString canonicalData = QFileInfo(data).canonicalFilePath();
    TIniFile::ReadState state{};
    const TIniFile scheduleFile(data + u'/' + QLatin1String(ScheduleName));
    QList<TIniFile::Section> schedule = scheduleFile.readAll(&state);
    // Only an unreadable schedule stops the export; an absent one goes on as a schedule without
    // entries.
    if (state == TIniFile::ReadState::Unreadable)
        throw Exception(
            QCoreApplication::translate("announcer::ScheduleArchive", "无法读取定时文件 %1")
                .arg(QDir::toNativeSeparators(scheduleFile.FileName())));
    QStringList clips;
    QSet<QString> seen;
    for (TIniFile::Section& section : schedule) {
        for (QString& value : section.values) {
            // A value that names no place in the data folder stays as written, and its file is not
            // packed.
            const std::optional<QString> rel = relativeInData(value, data, canonicalData);
            if (!rel)
                continue;
            // With the data folder "/srv/data", the value "/srv/data/bells/a.mp3" becomes
            // "./bells/a.mp3", which apply() can resolve against another data folder.
            value = u"./"_qs + *rel;
            const QString clip = data + u'/' + *rel;
            // A clip used by several entries is packed once. A missing file or a sync conflict
            // copy is not packed, but its entry stays in the schedule.
            if (!seen.contains(*rel) && !Paths::isSyncConflictCopy(*rel) &&
                QFileInfo(clip).isFile()) {
                seen.insert(*rel);
                clips << *rel;
            }
        }
    }
    // The ini files are written here first and packed from here; the folder and its contents go
    // when temp leaves scope.
    QTemporaryDir temp;
    if (!temp.isValid())
        throw Exception(
            QCoreApplication::translate("announcer::ScheduleArchive", "无法建立临时文件夹"));
    const auto tempFile = [&temp](const char* name) { return temp.filePath(QLatin1String(name)); };
    TIniFile(tempFile(ScheduleName)).writeAll(schedule);
    TIniFile(tempFile(RulesName))
        .writeAll(TIniFile(data + u'/' + QLatin1String(RulesName)).readAll());
    ExceptionDayFile(tempFile(DaysName))
        .replaceAll(ExceptionDayFile(data + u'/' + QLatin1String(DaysName)).read());
    // The entry count adds up the keys of all sections: sections with 2 and 3 keys give 5. On
    // import, readFiles() looks only at the format number.
    TIniFile(tempFile(ManifestName))
        .writeAll(
            {{u"schedule"_qs,
              {u"format"_qs, u"entries"_qs, u"clips"_qs},
              {QString::number(Format),
               QString::number(std::accumulate(
                   schedule.cbegin(), schedule.cend(), qsizetype(0),
                   [](qsizetype n, const TIniFile::Section& s) { return n + s.keys.size(); })),
               QString::number(clips.size())}}});

    const QString target = Paths::toFileSystem(archivePath);
    // QSaveFile writes to a temporary file beside the target, so an existing export stays intact
    // until commit() succeeds.
    QSaveFile out(target);
    // Unbuffered because libarchive writes to the file handle directly, past any buffer QSaveFile
    // would hold.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Exception(QCoreApplication::translate("announcer::ScheduleArchive", "无法写入文件 %1")
                            .arg(QDir::toNativeSeparators(target)));
    try {
        // Declared inside the try block so that the archive is freed before the file is cancelled
        // or committed.
        const WriteArchive w(lib.write_new(), lib.write_free);
        if (lib.write_set_format_zip(w.get()) != ARCHIVE_OK ||
            lib.write_open_fd(w.get(), out.handle()) != ARCHIVE_OK)
            throw Exception(archiveError(w.get()));
        // The same four names are recognised by stagedFile(); a further settings file has to be
        // added in both places.
        for (const char* name : {ManifestName, ScheduleName, RulesName, DaysName})
            addFile(w.get(), QLatin1String(name), tempFile(name));
        for (const QString& rel : std::as_const(clips))
            addFile(w.get(), QLatin1String(ClipsPrefix) + rel, data + u'/' + rel);
        // Closing writes the zip's central directory, so it has to succeed before the commit or
        // the file could not be read as a complete zip.
        if (lib.write_close(w.get()) != ARCHIVE_OK)
            throw Exception(archiveError(w.get()));
    } catch (const Exception& e) {
        out.cancelWriting();
        // Wraps the message of whichever step failed, adding the target's path.
        throw Exception(
            QCoreApplication::translate("announcer::ScheduleArchive", "无法导出到 %1：%2")
                .arg(QDir::toNativeSeparators(target), e.message()));
    }
    if (!out.commit())
        throw Exception(QCoreApplication::translate("announcer::ScheduleArchive", "无法写入文件 %1")
                            .arg(QDir::toNativeSeparators(target)));
}

// Unpacks and checks only; the schedule, rules and clips in the data folder stay untouched until
// apply(). The staged clips belong to the returned object, which must therefore live until then.
std::unique_ptr<ScheduleArchive> ScheduleArchive::read(const QString& archivePath,
                                                       const QString& dataFolder) {
    std::unique_ptr<ScheduleArchive> result(new ScheduleArchive(dataFolder));
    if (!result->m_staging.isValid())
        throw refused(archivePath, QCoreApplication::translate("announcer::ScheduleArchive",
                                                               "无法在数据文件夹 %1 中解开它")
                                       .arg(QDir::toNativeSeparators(result->m_dataFolder)));
    try {
        result->readArchive(Paths::toFileSystem(archivePath));
    } catch (const Exception& e) {
        // A refusal made deeper down already names the archive and goes on unchanged; other errors
        // get that wording here, so it does not appear twice.
        if (e.message().startsWith(
                QCoreApplication::translate("announcer::ScheduleArchive", "无法导入")))
            throw;
        throw refused(archivePath, e.message());
    }
    return result;
}

void ScheduleArchive::readArchive(const QString& path) {
    // unpack() runs first, as its result is the argument. It also fills m_clips, which the folder
    // check after this needs.
    readFiles(path, unpack(path));
    checkClipFolders(path);
}

// Decides where an archive entry is unpacked and how large it may be. An empty result means the
// entry is to be skipped; duplicates and paths leading outside throw.
QString ScheduleArchive::stagedFile(const QString& path, const QString& name,
                                    QHash<QString, QString>& inis, QSet<QString>& clipNames,
                                    qint64& limit) {
    QString staged;
    limit = MaxIniBytes;
    bool ini = false;
    for (const char* known : {ManifestName, ScheduleName, RulesName, DaysName}) {
        if (name == QLatin1String(known))
            ini = true;
    }
    if (ini) {
        // With two entries of one name it would be unclear which of them counts, so the archive is
        // refused.
        if (inis.contains(name))
            throw refused(
                path, QCoreApplication::translate("announcer::ScheduleArchive", "其中有两个“%1”")
                          .arg(name));
        staged = m_staging.filePath(name);
        inis.insert(name, staged);
    } else if (name.startsWith(QLatin1String(ClipsPrefix))) {
        const QString rel = name.mid(qsizetype(qstrlen(ClipsPrefix)));
        // "clips/../../x" leaves "../../x" after the prefix, which is refused; so is "clips/"
        // alone, which leaves nothing.
        if (!safeRelative(rel))
            throw refused(path, QCoreApplication::translate("announcer::ScheduleArchive",
                                                            "其中的路径“%1”会指向数据文件夹以外")
                                    .arg(name));
        if (clipNames.contains(rel))
            throw refused(
                path, QCoreApplication::translate("announcer::ScheduleArchive", "其中有两个“%1”")
                          .arg(name));
        clipNames.insert(rel);
        // Skipped only after its name was recorded, so a second entry of that name is still
        // refused.
        if (Paths::isSyncConflictCopy(rel))
            return {};
        // Numbered by the clips so far, clip-0, clip-1 and so on: names from the archive do not
        // shape paths in the staging folder, which needs no subfolders.
        staged = m_staging.filePath(u"clip-"_qs + QString::number(m_clips.size()));
        m_clips.append({rel, staged});
        limit = MaxClipBytes;
    } else {
        // Something a later version may carry: never written out.
        return {};
    }
    return staged;
}

// Goes through the archive once, writing the known entries to the staging folder, and returns
// where each ini file went. Clips are recorded in m_clips instead.
QHash<QString, QString> ScheduleArchive::unpack(const QString& path) {
    const Libarchive& lib = Libarchive::get();
    if (!lib.error.isEmpty())
        throw Exception(lib.error);
    const ReadArchive a(lib.read_new(), lib.read_free);
    // Zip is the only format switched on, so a file of another archive format is refused.
    lib.read_support_format_zip(a.get());
    if (lib.read_open_filename(a.get(), QFile::encodeName(path).constData(), 1 << 16) != ARCHIVE_OK)
        throw refused(path,
                      QCoreApplication::translate("announcer::ScheduleArchive", "无法打开它（%1）")
                          .arg(archiveError(a.get())));
    QHash<QString, QString> inis; // name -> staged file
    QSet<QString> clipNames;
    qint64 total = 0;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = lib.read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
        // The UTF-8 form is null when the name cannot be converted; the raw bytes then stand in,
        // and an entry with no name at all gets an empty one, which is skipped.
        const char* utf8 = lib.entry_pathname_utf8(entry);
        const char* raw = lib.entry_pathname(entry);
        const QString name = utf8 ? QString::fromUtf8(utf8) : QString::fromUtf8(raw ? raw : "");
        const mode_t type = lib.entry_filetype(entry);
        // Folder entries are not needed: apply() makes the folders its clips go into.
        if (type == AE_IFDIR)
            continue;
        // A link would stand for a file somewhere else instead of carrying data, so one link
        // refuses the whole archive.
        if (type != AE_IFREG || lib.entry_hardlink(entry) || lib.entry_symlink(entry))
            throw refused(path,
                          QCoreApplication::translate("announcer::ScheduleArchive",
                                                      "其中的“%1”不是普通文件（是链接或别的东西）")
                              .arg(name));
        qint64 limit = 0;
        const QString staged = stagedFile(path, name, inis, clipNames, limit);
        if (staged.isEmpty()) {
            // Skipped data does not count towards total.
            lib.read_data_skip(a.get());
            continue;
        }
        QFile out(staged);
        // NewOnly makes the open fail if the staged file already exists, so no unpacked entry
        // overwrites another.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw refused(path, QCoreApplication::translate("announcer::ScheduleArchive",
                                                            "无法在数据文件夹中解开“%1”")
                                    .arg(name));
        if (!readData(a.get(), out, limit, total))
            throw refused(
                path, QCoreApplication::translate("announcer::ScheduleArchive", "其中的“%1”太大")
                          .arg(name));
    }
    // The loop stops at the first status other than ARCHIVE_OK. Only ARCHIVE_EOF is a proper end;
    // a warning or a cut-off file is refused, even if some entries were unpacked.
    if (status != ARCHIVE_EOF)
        throw refused(path,
                      QCoreApplication::translate("announcer::ScheduleArchive", "文件已损坏（%1）")
                          .arg(archiveError(a.get())));
    return inis;
}

void ScheduleArchive::readFiles(const QString& path, const QHash<QString, QString>& inis) {
    // What the file is: an export of ours, of a format this version reads.
    TIniFile::ReadState state{};
    const TIniFile manifest(inis.value(QLatin1String(ManifestName)));
    // Without a manifest the format stays empty, fails the number test below and is refused as not
    // being an export, just like "abc" or "0".
    const QString format = inis.contains(QLatin1String(ManifestName))
                               ? manifest.ReadString(u"schedule"_qs, u"format"_qs, {})
                               : QString();
    bool numeric = false;
    const int formatNumber = format.toInt(&numeric);
    if (!numeric || formatNumber < 1)
        throw refused(path, QCoreApplication::translate("announcer::ScheduleArchive",
                                                        "它不是朔岚播报台导出的定时表"));
    // Tested before the schedule is read, so a newer format gives the advice to upgrade and not
    // some later reading error.
    if (formatNumber > Format)
        throw refused(path, QCoreApplication::translate("announcer::ScheduleArchive",
                                                        "它由较新版本的朔岚播报台导出，请先升级"));
    if (!inis.contains(QLatin1String(ScheduleName)))
        throw refused(path, QCoreApplication::translate("announcer::ScheduleArchive",
                                                        "其中没有定时表 timer.ini"));
    m_schedule = TIniFile(inis.value(QLatin1String(ScheduleName))).readAll(&state);
    // Here an absent file is refused as well as an unreadable one, unlike in Export().
    if (state != TIniFile::ReadState::Read)
        throw refused(path, QCoreApplication::translate("announcer::ScheduleArchive",
                                                        "其中的定时表无法读取"));
    // Rules and exception days may be missing from the archive. Their lists then stay empty, and
    // apply() still writes them over the present ones.
    if (inis.contains(QLatin1String(RulesName)))
        m_rules = TIniFile(inis.value(QLatin1String(RulesName))).readAll();
    if (inis.contains(QLatin1String(DaysName)))
        m_exceptions = ExceptionDayFile(inis.value(QLatin1String(DaysName))).read();
}

void ScheduleArchive::checkClipFolders(const QString& path) const {
    // The clips' folders in this data folder must be folders of its own: a
    // link there to elsewhere would carry the clips out of it.
    const QString canonicalData = QFileInfo(m_dataFolder).canonicalFilePath();
    // Goes down each clip's path from the data folder, one folder at a time, because a link may
    // sit at any level.
    for (const Clip& clip : std::as_const(m_clips)) {
        QString folder = m_dataFolder;
        const QStringList parts = clip.relative.split(u'/');
        // Leaves out the last part, the file name: "a/b/c.mp3" checks "a" and then "a/b".
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            folder += u'/' + parts[i];
            struct stat st {};
            // lstat() looks at the link itself where stat() would follow it. Where a folder is not
            // there yet, nothing below it can be either, and apply() creates the rest.
            if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
                break;
            const QString canonical = QFileInfo(folder).canonicalFilePath();
            // A link that stays within the data folder is accepted. One whose target does not
            // exist has an empty canonical path and is refused.
            if (S_ISLNK(st.st_mode) &&
                (canonical.isEmpty() || !canonical.startsWith(canonicalData + u'/')))
                throw refused(path, QCoreApplication::translate(
                                        "announcer::ScheduleArchive",
                                        "数据文件夹中的“%1”指向数据文件夹以外，导入不会写到那里")
                                        .arg(QDir::toNativeSeparators(folder)));
            // A plain file in a folder's place would make mkpath() fail in apply(); refusing here
            // comes before any change.
            if (!QFileInfo(folder).isDir())
                throw refused(path, QCoreApplication::translate("announcer::ScheduleArchive",
                                                                "数据文件夹中的“%1”不是文件夹")
                                        .arg(QDir::toNativeSeparators(folder)));
        }
    }
}

int ScheduleArchive::entryCount() const {
    int count = 0;
    for (const TIniFile::Section& section : m_schedule)
        count += int(section.keys.size());
    return count;
}

// Finds the place for a clip without overwriting a file. The result has three forms: a free path
// to move the clip to, an empty string when the clip's own path already holds the same content, or
// a newline followed by the path of an equal copy under another name.
QString ScheduleArchive::placeFor(const Clip& clip) const {
    const QString target = m_dataFolder + u'/' + clip.relative;
    if (!QFileInfo::exists(target))
        return target;
    if (QFileInfo(target).isFile() && sameContent(target, clip.staged))
        return {};
    const QFileInfo info(target);
    // Only the last extension is split off: "a.b.mp3" gives the stem "a.b" and the suffix ".mp3",
    // and so "a.b (导入).mp3".
    const QString stem = info.path() + u'/' + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // Tries "a (导入).mp3", then "a (导入 2).mp3" and so on, until a name is free or holds the same
    // content. Importing one archive twice thus adds no second copy.
    for (int n = 1;; ++n) {
        const QString candidate =
            stem + (n == 1 ? u" (导入)"_qs : u" (导入 %1)"_qs.arg(n)) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
        // The newline marks a path that already holds the clip; apply() strips it and moves
        // nothing.
        if (QFileInfo(candidate).isFile() && sameContent(candidate, clip.staged))
            return {u'\n' + candidate};
    }
}

// Replaces the present schedule in this order: clips, merged rules, entries, then the new rules
// alone and the exception days. A failure up to writing the entries is undone. The staged clips
// are moved, not copied, so this is meant to run once per object.
void ScheduleArchive::apply() {
    QHash<QString, QString> placedAs; // relative path -> where its clip is
    QStringList placed;
    TIniFile scheduleFile(m_dataFolder + u'/' + QLatin1String(ScheduleName));
    TIniFile rulesFile(m_dataFolder + u'/' + QLatin1String(RulesName));
    // Read before anything changes, both for merging and for putting the rules back after a
    // failure.
    const QList<TIniFile::Section> oldRules = rulesFile.readAll();
    bool rulesMerged = false;
    try {
        for (const Clip& clip : std::as_const(m_clips)) {
            QString target = placeFor(clip);
            if (target.isEmpty()) {
                placedAs.insert(clip.relative, m_dataFolder + u'/' + clip.relative);
                continue;
            }
            if (target.startsWith(u'\n')) { // the same clip came in before
                placedAs.insert(clip.relative, target.mid(1));
                continue;
            }
            // Folders first, since a rename does not create them. QFile::rename() refuses to
            // replace an existing file, so one that appeared since placeFor() looked is kept.
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::rename(clip.staged, target))
                throw Exception(
                    QCoreApplication::translate("announcer::ScheduleArchive", "无法写入文件 %1")
                        .arg(QDir::toNativeSeparators(target)));
            // Holds only the files moved in by this call; clips found already in place are left
            // out, so the undo does not delete the user's own files.
            placed << target;
            placedAs.insert(clip.relative, target);
        }
        // A copy, so m_schedule keeps the paths as the archive had them.
        QList<TIniFile::Section> schedule = m_schedule;
        for (TIniFile::Section& section : schedule) {
            for (QString& value : section.values) {
                // Values in any other form, such as absolute paths outside the exporting data
                // folder, are taken over unchanged.
                if (value.size() <= 2 || value[0] != u'.' || !Paths::isSeparator(value[1]))
                    continue;
                QString rel = value.mid(2);
                rel.replace(u'\\', u'/');
                rel = QDir::cleanPath(rel);
                // "./bells/a.mp3" becomes the absolute path where its clip went, perhaps "bells/a
                // (导入).mp3" in this data folder. When no clip came with it, it becomes the path
                // the clip would have here.
                if (safeRelative(rel))
                    value = placedAs.value(rel, m_dataFolder + u'/' + rel);
            }
        }
        // The new rules join the old ones before the new entries come, so no
        // entry ever plays without its rule; the old ones go after.
        QList<TIniFile::Section> merged = oldRules;
        merged.append(m_rules);
        rulesFile.writeAll(merged);
        // Set only after the write has succeeded, so the undo rewrites the rules file only when it
        // was changed.
        rulesMerged = true;
        // The last step covered by the undo: once the entries are written, the clips and their
        // rules have to stay.
        scheduleFile.writeAll(schedule);
    } catch (...) {
        for (const QString& file : std::as_const(placed))
            QFile::remove(file);
        if (rulesMerged) {
            try {
                // Has its own try block so that a failure here does not take the place of the
                // first error, which is thrown again below.
                rulesFile.writeAll(oldRules);
            } catch (...) {
                // Rules of entries the schedule does not hold are never read.
            }
        }
        throw;
    }
    // Drops the old rules now that no entry needs them. Until this write the merged file already
    // covers the new entries.
    rulesFile.writeAll(m_rules);
    // Replaces the exception days as a whole instead of merging them with those already here.
    ExceptionDayFile(m_dataFolder + u'/' + QLatin1String(DaysName)).replaceAll(m_exceptions);
}

} // namespace announcer
