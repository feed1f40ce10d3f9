// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exceptiondays.h"
#include "inifile.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace announcer {

//! The schedule carried to another desk, user or PC in one file: a zip
//! holding "schedule.ini" (what the file is), "timer.ini" with every path
//! inside the data folder written relative to it ("./voice/开门.wav"),
//! "timer.rules.ini", "timer.exceptions.ini", and under "clips/" each clip
//! such a path names that is there. A path outside the data folder stays as
//! it is written and carries no clip.
//!
//! An import is read and checked whole first (Read), its clips unpacked into
//! a hidden folder of its own inside the data folder; nothing else changes
//! until Apply. Nothing in the file is run, and nothing is written outside
//! the data folder: a name that leads out of it, a link, a file too large or
//! broken makes the whole file refused, with the reason.
//! Call order: Read, then Apply at most once.
class ScheduleArchive {
public:
    static constexpr int Format = 1;
    //! Limits on what an import unpacks.
    static constexpr qint64 MaxIniBytes = 256LL << 20;
    static constexpr qint64 MaxClipBytes = 1LL << 30;
    static constexpr qint64 MaxTotalBytes = 8LL << 30;

    //! Writes the schedule of dataFolder (its "timer.ini", rules and
    //! exception days, and their clips) to archivePath, replacing it whole
    //! or not at all. Throws Exception saying what failed.
    static void Export(const QString& dataFolder, const QString& archivePath);

    //! Reads and checks the file for an import into dataFolder. Throws
    //! Exception saying why a file is refused; nothing is left behind then.
    [[nodiscard]] static std::unique_ptr<ScheduleArchive> read(const QString& archivePath,
                                                               const QString& dataFolder);
    ~ScheduleArchive();
    ScheduleArchive(const ScheduleArchive&) = delete;
    ScheduleArchive& operator=(const ScheduleArchive&) = delete;

    [[nodiscard]] int entryCount() const;
    [[nodiscard]] int clipCount() const { return int(m_clips.size()); }
    [[nodiscard]] const ExceptionDays& exceptions() const noexcept { return m_exceptions; }

    //! Replaces the data folder's schedule, rules and exception days with the
    //! file's and puts its clips in place, never over another file: a clip
    //! whose name holds other content comes in beside it under a new name
    //! ("开门 (导入).wav"), and its entries name that. Throws Exception (a
    //! write error names the file); clips already placed are taken back then.
    void apply();

private:
    struct Clip {
        QString relative; //!< in the data folder, "/" separated
        QString staged;   //!< the unpacked file
    };
    ScheduleArchive(const QString& dataFolder);
    void readArchive(const QString& archivePath);
    //! The file's entries unpacked into the staging folder, checked one by
    //! one; the INI files' staged copies by name.
    [[nodiscard]] QHash<QString, QString> unpack(const QString& archivePath);
    //! Where the entry name is staged (limit: its size at most), or empty for
    //! an entry not to be written out. Throws when the entry refuses the file.
    [[nodiscard]] QString stagedFile(const QString& archivePath, const QString& name,
                                     QHash<QString, QString>& inis, QSet<QString>& clipNames,
                                     qint64& limit);
    //! The manifest, schedule, rules and exception days read from their
    //! staged copies.
    void readFiles(const QString& archivePath, const QHash<QString, QString>& inis);
    //! The clips' folders in the data folder are folders of its own.
    void checkClipFolders(const QString& archivePath) const;
    //! Where a clip goes: its own name, or a new one beside it.
    [[nodiscard]] QString placeFor(const Clip& clip) const;

    QString m_dataFolder; //!< with no trailing separator
    QTemporaryDir m_staging;
    QList<TIniFile::Section> m_schedule; //!< values as the file has them
    QList<TIniFile::Section> m_rules;
    ExceptionDays m_exceptions;
    QList<Clip> m_clips;
};

} // namespace announcer
