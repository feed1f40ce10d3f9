// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafilewatcher.h"

#include "paths.h"
#include "shelllog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace announcer {

namespace {

//! A digest of the file's bytes (a large schedule is not kept twice); an
//! empty array for a file that is not there or cannot be read.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // An empty file still gets a digest, so it differs from a missing one, whose result is an
    // empty array.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

} // namespace

DataFileWatcher::DataFileWatcher(const QString& folder, const QStringList& names, QObject* parent)
    : QObject(parent)
    , m_folder{QDir(folder).absolutePath()}
    , m_names{names} {
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    m_poll.setInterval(PollMs);
    connect(&m_settle, &QTimer::timeout, this, [this] { look(); });
    connect(&m_poll, &QTimer::timeout, this, [this] { look(); });
    // Watches again first, because QFileSystemWatcher drops a file that is removed or replaced by
    // renaming. Restarting the timer on each signal folds a burst of writes into one look().
    const auto changed = [this] {
        watch();
        m_settle.start();
    };
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    for (const QString& name : std::as_const(m_names))
        acknowledge(name);
    watch();
    for (const QString& entry : QDir(m_folder).entryList(QDir::Files | QDir::Hidden)) {
        if (Paths::isSyncConflictCopy(entry))
            m_conflicts.insert(entry);
    }
    // Conflict copies already there are told once, when the program starts.
    QTimer::singleShot(0, this, [this] {
        for (const QString& entry : std::as_const(m_conflicts))
            Q_EMIT conflictFound(QDir(m_folder).filePath(entry));
    });
}

QString DataFileWatcher::pathOf(const QString& name) const {
    return m_folder + u'/' + name;
}

// A cheap test for change that reads no content. The inode shows a file swapped for another, and
// the change time shows a write whose modification time was set back. Empty when stat() fails, as
// for a missing file.
QByteArray DataFileWatcher::signatureOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    QByteArray signature;
    for (const qint64 field : {qint64(st.st_size), qint64(st.st_mtim.tv_sec),
                               qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec),
                               qint64(st.st_ctim.tv_nsec), qint64(st.st_ino), qint64(st.st_dev)})
        signature += QByteArray::number(field) + ' ';
    return signature;
}

// Takes the file's present state as known, so look() does not report it; for use after the
// program's own writes. The signature is taken before the content, so a write in between still
// shows up as a new signature next time.
void DataFileWatcher::acknowledge(const QString& name) {
    const QString path = pathOf(name);
    m_seen[name] = {signatureOf(path), contentOf(path)};
    m_pending.remove(name);
}

// Adds only the paths not yet watched, so it can be called after every change. Files that do not
// exist are left out; the folder's own watch tells of their arrival.
void DataFileWatcher::watch() {
    QStringList wanted{m_folder};
    for (const QString& name : std::as_const(m_names)) {
        if (QFileInfo::exists(pathOf(name)))
            wanted << pathOf(name);
    }
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    QStringList missing;
    for (const QString& path : std::as_const(wanted)) {
        if (!watched.contains(path))
            missing << path;
    }
    const QStringList refused = missing.isEmpty() ? QStringList() : m_watcher.addPaths(missing);
    // Without a watch the files are looked at from time to time.
    const bool blind = refused.contains(m_folder);
    // Polling starts only if it is not running, which also keeps the log line from repeating at
    // each call.
    if (blind && !m_poll.isActive()) {
        qCInfo(lcShell).noquote() << "The data folder" << m_folder
                                  << "cannot be watched: its files are looked at every"
                                  << PollMs / 1000 << "seconds";
        m_poll.start();
    } else if (!blind) {
        m_poll.stop();
    }
}

// Reports a change only when two looks in a row read the same signature and digest, so a file
// still being written is not reported half-way. A file merely touched gets a new signature but the
// same digest: it is recorded without a signal. A removed file reads as empty twice and is
// reported like any change.
void DataFileWatcher::look() {
    bool again = false;
    for (const QString& name : std::as_const(m_names)) {
        const QString path = pathOf(name);
        const QByteArray signature = signatureOf(path);
        const Seen& seen = m_seen[name];
        // A pending file is looked at even when its signature is back to the known one, so that
        // its entry gets settled and removed.
        if (signature == seen.signature && !m_pending.contains(name))
            continue;
        const Seen now{signature, contentOf(path)};
        const auto pending = m_pending.constFind(name);
        if (pending == m_pending.cend() || pending->signature != now.signature ||
            pending->content != now.content) {
            // The first read of a change, or one that changed since: read it
            // once more after a moment.
            m_pending.insert(name, now);
            again = true;
            continue;
        }
        m_pending.remove(name);
        const bool same = now.content == m_seen[name].content;
        // Stored before the signal, so that a slot calling acknowledge() is not overwritten
        // afterwards.
        m_seen[name] = now;
        if (!same)
            Q_EMIT fileChanged(name);
    }
    lookForConflicts();
    if (again)
        m_settle.start();
}

// Each name is told once: it stays in m_conflicts even if the copy is deleted and later returns.
void DataFileWatcher::lookForConflicts() {
    for (const QString& entry : QDir(m_folder).entryList(QDir::Files | QDir::Hidden)) {
        if (Paths::isSyncConflictCopy(entry) && !m_conflicts.contains(entry)) {
            m_conflicts.insert(entry);
            Q_EMIT conflictFound(QDir(m_folder).filePath(entry));
        }
    }
}

} // namespace announcer
