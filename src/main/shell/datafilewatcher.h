// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace announcer {

//! Tells when files of the data folder that other programs may replace
//! ("timer.ini", its rules and exception days, "lumo.ini") have changed on
//! disk: another program, a second desk's copy brought over by Syncthing, a
//! text editor. Watches the folder and the files (QFileSystemWatcher; files
//! replaced by a rename drop their watch, which is taken up again), and
//! where the system refuses a watch looks at the files every two seconds.
//!
//! A file is told only once it holds still: its bytes are read twice, a
//! moment apart, and only the same bytes both times count (a writer that
//! writes in place is caught half-way by the first read and not by the
//! second). A file that goes away is told too. Changes the program made
//! itself are not told once Acknowledge has taken them in.
//!
//! Syncthing's conflict copies ("timer.sync-conflict-20270105-101500-ABCDEFG.ini")
//! that appear in the folder are told once each (conflictFound).
class DataFileWatcher final : public QObject {
    Q_OBJECT
public:
    //! How long the folder must stay quiet before the files are looked at,
    //! and the pause between the two reads, in milliseconds.
    static constexpr int SettleMs = 250;
    static constexpr int PollMs = 2000;

    //! folder: the data folder, with or without its trailing separator;
    //! names: the files to watch in it. The files as they are now count as
    //! seen: nothing is told for them until they change.
    DataFileWatcher(const QString& folder, const QStringList& names, QObject* parent = nullptr);

    //! Takes the file as it is now as seen: the program has just written it.
    void acknowledge(const QString& name);

Q_SIGNALS:
    //! The file name has changed (or gone) and holds still.
    void fileChanged(const QString& name);
    //! A conflict copy of a file was found in the folder (its full path).
    void conflictFound(const QString& path);

private:
    struct Seen {
        QByteArray signature; //!< size, times, inode; empty when absent
        QByteArray content;   //!< a digest of the bytes
    };
    [[nodiscard]] QString pathOf(const QString& name) const;
    [[nodiscard]] static QByteArray signatureOf(const QString& path);
    void watch();
    void look();
    void lookForConflicts();

    QString m_folder;
    QStringList m_names;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QTimer m_poll;
    QHash<QString, Seen> m_seen;
    //! A change read once, waiting for the second read.
    QHash<QString, Seen> m_pending;
    QSet<QString> m_conflicts;
};

} // namespace announcer
