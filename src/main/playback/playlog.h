// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playlogline.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

namespace announcer {

//! The play log: proof afterwards of what played, when, from where. One
//! UTF-8 text file per month in its folder ("playlog-2026-12.txt"), a line
//! per play (PlayLogLine), appended as it happens; when a month's file is
//! begun, the files of months more than a year before it are removed (never
//! the month being written, nor months after it, as a clock set back leaves
//! them).
//!
//! A line is written whole or not at all: on a full disk the part written
//! is taken back, so the next line never joins a cut one. The log never
//! stands in the way of an announcement: a line that cannot be written is
//! dropped and counted, with one line in the playback log
//! (announcer.playback) when that begins and one when lines are written
//! again.
class PlayLog final : public QObject {
    Q_OBJECT
public:
    //! Months kept, counting the one being written.
    static constexpr int MonthsKept = 12;

    //! A month's file, as it was when listed.
    struct MonthFile {
        QDate month; //!< its first day
        QString path;
        qint64 size{0};
    };

    //! folder: where the files go; made when the first line is written.
    explicit PlayLog(QString folder, QObject* parent = nullptr);
    ~PlayLog() override;

    [[nodiscard]] const QString& folder() const noexcept { return m_folder; }
    //! The file of the month of date.
    [[nodiscard]] QString fileOf(const QDate& date) const;

    //! Writes the line at the end of its month's file, as written: its time
    //! one that exists (see PlayLogText::ExistingLocalTime), a played file's
    //! path with "/" between folders on Linux. True when it was written.
    bool append(PlayLogLine line);

    //! Lines that could not be written since the log was made.
    [[nodiscard]] int lostLines() const noexcept { return m_lostTotal; }

    //! The log's month files, newest first.
    [[nodiscard]] QList<MonthFile> months() const;

    //! Every line of every kept file, newest first (lines of one second in
    //! the reverse of their order in the file). Lines that are not ours are
    //! passed over. Reads everything at once: the viewer reads with
    //! PlayLogModel instead.
    [[nodiscard]] QList<PlayLogLine> readAll() const;

Q_SIGNALS:
    //! line was written, as it reads in the file.
    void lineAppended(const announcer::PlayLogLine& line);
    //! A line could not be written; total: LostLines().
    void lineLost(int total);

private:
    void removeOldFiles(const QDate& writing) const;

    QString m_folder;
    int m_lostTotal{0};
    int m_lostNow{0}; //!< since the last line written
};

} // namespace announcer
