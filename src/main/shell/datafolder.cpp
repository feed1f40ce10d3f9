// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafolder.h"

#include "exception.h"
#include "inifile.h"
#include "paths.h"
#include "shelllog.h"
#include "voicecataloguebuilder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <filesystem>
#include <set>
#include <system_error>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#endif

namespace fs = std::filesystem;

namespace announcer::DataFolder {

namespace {

const QString CatalogueFile = QStringLiteral("lumo.ini");
const QString ScheduleFile = QStringLiteral("timer.ini");
const QString ToolFolder = QStringLiteral("tool");
//! A seed's copy is made in ".announcer-seed-<pid>-XXXXXX" beside the data
//! folder; copies made before the pid was part of the name lack it.
const QString SeedPrefix = QStringLiteral(".announcer-seed-");
//! A copy that has not changed for this long is no running seed's.
constexpr qint64 AbandonedSecs = 600;

//! The folder as Qt's file functions take it: "/" separators, no trailing one.
QString plain(const QString& folder) {
    QString path = QDir::fromNativeSeparators(Paths::toFileSystem(folder));
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

//! The folder in ExePath's form: native separators and a trailing one.
QString withSeparator(const QString& folder) {
    QString path = QDir::toNativeSeparators(plain(folder));
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}

//! The part of path inside folder ("voice/a.wav"), empty when path is not
//! inside it or is the folder itself. Both are in plain() form.
QString inside(const QString& path, const QString& folder) {
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!path.startsWith(prefix))
        return {};
    const QString relative = QDir::cleanPath(path.mid(prefix.size()));
    if (relative == u"."_qs || relative == u".."_qs || relative.startsWith(u"../"_qs))
        return {};
    return relative;
}

//! What a seed copies, relative to the program folder: the catalogue, the
//! schedule, the tool folder and whatever the catalogue names inside the
//! program folder. Sorted, so that a folder comes before what lies in it.
std::set<QString> seedList(const QString& from) {
    std::set<QString> names{CatalogueFile, ScheduleFile, ToolFolder};
    const TIniFile catalogue(from + u'/' + CatalogueFile);
    const QString exePath = withSeparator(from);
    for (const TIniFile::Section& section : catalogue.readAll()) {
        for (const QString& value : section.values) {
            const QString target = VoiceCatalogueBuilder::resolveTarget(value, exePath);
            const QString relative = inside(plain(target), from);
            if (!relative.isEmpty())
                names.insert(relative);
        }
    }
    return names;
}

//! Copies the entry source (of the given status) to target, a folder with
//! all it holds. Folders are made new, files copied, links copied as links,
//! so a link to a shared clip folder stays one and a cycle of links is no
//! trap; other kinds of file are left out. Every copy can be written by its
//! owner whatever the original's permissions were: the folders are filled
//! after they are made, and a copy of a read-only folder would refuse that.
bool copyEntry(const fs::path& source, const fs::file_status& status, const fs::path& target,
               std::error_code& error) {
    if (fs::is_symlink(status)) {
        fs::copy_symlink(source, target, error);
        return !error;
    }
    if (fs::is_regular_file(status)) {
        fs::copy_file(source, target, error);
        if (!error)
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, error);
        return !error;
    }
    if (!fs::is_directory(status))
        return true;
    fs::create_directory(target, error);
    if (!error)
        fs::permissions(target, fs::perms::owner_all, fs::perm_options::add, error);
    for (auto it = fs::directory_iterator(source, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const fs::file_status entryStatus = it->symlink_status(error);
        if (error || !copyEntry(it->path(), entryStatus, target / it->path().filename(), error))
            return false;
    }
    return !error;
}

//! Copies one file or folder tree to target, making the folders above it.
bool copyTree(const fs::path& source, const fs::path& target, std::error_code& error) {
    const fs::file_status status = fs::symlink_status(source, error);
    if (error || !fs::exists(status)) {
        error.clear();
        return true; // named in the catalogue but not there: nothing to copy
    }
    if (fs::exists(fs::symlink_status(target, error)))
        return true; // inside a folder copied before
    error.clear();
    fs::create_directories(target.parent_path(), error);
    return !error && copyEntry(source, status, target, error);
}

//! Points the schedule's entries inside the program folder at the same files
//! inside the data folder.
void moveSchedule(const QString& schedule, const QString& from, const QString& to) {
    TIniFile ini(schedule);
    for (const TIniFile::Section& section : ini.readAll()) {
        for (qsizetype i = 0; i < section.keys.size(); ++i) {
            const QString relative = inside(plain(section.values[i]), from);
            if (!relative.isEmpty())
                ini.WriteString(section.name, section.keys[i],
                                QDir::toNativeSeparators(to + u'/' + relative));
        }
    }
}

//! Whether the process pid has ended; false where that cannot be told.
bool processGone(qint64 pid) {
#ifdef Q_OS_WIN
    Q_UNUSED(pid);
    return false;
#else
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#endif
}

//! Removes the copies that seeds killed midway left in parent: those whose
//! process has ended, and any left unchanged for long (made before the pid
//! was in the name, or with a pid another process has taken since). A copy
//! another start is still making stays.
void removeAbandonedSeeds(const QString& parent) {
    const QFileInfoList copies = QDir(parent).entryInfoList(
        {SeedPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    const QDateTime now = QDateTime::currentDateTime();
    for (const QFileInfo& copy : copies) {
        // "<pid>-XXXXXX"; a copy of unknown maker has no dash.
        const QString rest = copy.fileName().mid(SeedPrefix.size());
        bool numbered = false;
        const qint64 pid = rest.contains(u'-') ? rest.section(u'-', 0, 0).toLongLong(&numbered) : 0;
        const bool abandoned =
            (numbered && processGone(pid)) || copy.lastModified().secsTo(now) > AbandonedSecs;
        if (abandoned && QDir(copy.filePath()).removeRecursively())
            qCInfo(lcShell) << "Removed the copy a seed left unfinished:" << copy.filePath();
    }
}

} // namespace

QString userFolder() {
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (home.isEmpty())
        return {};
    return withSeparator(home + u"/announcer"_qs);
}

bool isWritable(const QString& folder) {
    const QFileInfo info(plain(folder));
    if (!info.isDir())
        return false;
#ifndef Q_OS_WIN
    constexpr QFile::Permissions anyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!(info.permissions() & anyWrite))
        return false;
#endif
    QTemporaryFile probe(info.filePath() + u"/.announcer-probe-XXXXXX"_qs);
    return probe.open();
}

bool seed(const QString& programFolder, const QString& userFolder) {
    const QString from = plain(programFolder);
    const QString to = plain(userFolder);
    const QFileInfo target(to);
    if (target.exists())
        return target.isDir();
    if (!QDir().mkpath(target.absolutePath())) {
        qCInfo(lcShell) << "Cannot make the folder" << target.absolutePath();
        return false;
    }
    removeAbandonedSeeds(target.absolutePath());
    QTemporaryDir staging(target.absolutePath() + u'/' + SeedPrefix +
                          QString::number(QCoreApplication::applicationPid()) + u"-XXXXXX"_qs);
    if (!staging.isValid()) {
        qCInfo(lcShell) << "Cannot seed" << to << "-" << staging.errorString();
        return false;
    }

    std::error_code error;
    for (const QString& name : seedList(from)) {
        const fs::path source = QFileInfo(from + u'/' + name).filesystemAbsoluteFilePath();
        const fs::path copy = QFileInfo(staging.path() + u'/' + name).filesystemAbsoluteFilePath();
        if (!copyTree(source, copy, error)) {
            qCInfo(lcShell) << "Cannot copy" << from + u'/' + name << "to" << to << "-"
                            << QString::fromStdString(error.message());
            return false;
        }
    }
    const QString schedule = staging.path() + u'/' + ScheduleFile;
    if (QFileInfo::exists(schedule)) {
        try {
            moveSchedule(schedule, from, to);
        } catch (const Exception& e) {
            qCInfo(lcShell) << "Cannot seed the schedule" << to << "-" << e.what();
            return false;
        }
    }

    // Another copy of the program may have seeded the same folder meanwhile:
    // its folder stands, and this one goes.
    if (!QDir().rename(staging.path(), to))
        return QFileInfo(to).isDir();
    staging.setAutoRemove(false);
    qCInfo(lcShell) << "Seeded the data folder" << to << "from" << from;
    return true;
}

QString seedFolder(const QString& programFolder) {
    const QString folder = QDir::cleanPath(plain(programFolder) + u"/../share/announcer"_qs);
    if (QDir(plain(programFolder)).dirName() != u"bin"_qs ||
        !QFileInfo(folder + u'/' + CatalogueFile).isFile())
        return {};
    return withSeparator(folder);
}

QString choose(const QString& programFolder, const QString& userFolder) {
    const QString installed = seedFolder(programFolder);
    const QString source = installed.isEmpty() ? programFolder : installed;
    if (installed.isEmpty() && (userFolder.isEmpty() || isWritable(programFolder)))
        return withSeparator(programFolder);
    if (userFolder.isEmpty() || !seed(source, userFolder)) {
        qCInfo(lcShell) << "No data folder could be made at" << userFolder
                        << ": the catalogue and schedule are read from" << source;
        return withSeparator(source);
    }
    qCInfo(lcShell) << (installed.isEmpty() ? "The program folder cannot be written:"
                                            : "An installed program:")
                    << "data in" << userFolder << "seeded from" << source;
    return withSeparator(userFolder);
}

} // namespace announcer::DataFolder
