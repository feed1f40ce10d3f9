#pragma once

#include "playlogline.h"

#include <QDate>
#include <QList>
#include <QString>

namespace announcer {

//! The play log: proof afterwards of what played, when, from where. One
//! UTF-8 text file per month in its folder ("playlog-2026-12.txt"), a line
//! per play (PlayLogLine), appended as it happens; when a month's file is
//! begun, the files beyond the last twelve months are removed.
//!
//! The log never stands in the way of an announcement: a line that cannot be
//! written is dropped with a line in the playback log (announcer.playback).
class TPlayLog {
public:
    //! Files kept, counting the current month's.
    static constexpr int MonthsKept = 12;

    //! folder: where the files go; made when the first line is written.
    explicit TPlayLog(QString folder);

    [[nodiscard]] const QString& Folder() const noexcept { return m_folder; }
    //! The file of the month of date.
    [[nodiscard]] QString FileOf(const QDate& date) const;

    void Append(const PlayLogLine& line);

    //! Every line of every kept file, newest first (lines of one second in
    //! the reverse of their order in the file). Lines that are not ours are
    //! passed over.
    [[nodiscard]] QList<PlayLogLine> ReadAll() const;

private:
    void removeOldFiles() const;

    QString m_folder;
};

} // namespace announcer
