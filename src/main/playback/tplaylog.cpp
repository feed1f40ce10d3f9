/*
 * Keeps the play log as one text file per month and reads it back as one list. Append picks the
 * file from the line's own time, not from the clock, and only an append that begins a new file
 * goes on to removeOldFiles. Reading and removing both get their file list from logFiles, so they
 * agree on which files belong to the log.
 */
#include "tplaylog.h"

#include "playbacklog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace announcer {

namespace {

const QString Prefix = u"playlog-"_qs;
const QString Suffix = u".txt"_qs;

//! The log's files in the folder, oldest first (their names sort by month).
QStringList logFiles(const QString& folder) {
    // The wildcard below also matches names such as "playlog-old.txt"; this pattern drops them, so
    // removeOldFiles cannot delete a file that merely looks similar.
    static const QRegularExpression name(u"^playlog-\\d{4}-\\d{2}\\.txt$"_qs);
    QStringList files;
    for (const QString& entry :
         QDir(folder).entryList({Prefix + u'*' + Suffix}, QDir::Files, QDir::Name)) {
        if (name.match(entry).hasMatch())
            files << entry;
    }
    return files;
}

} // namespace

TPlayLog::TPlayLog(QString folder)
    : m_folder{std::move(folder)} {}

QString TPlayLog::FileOf(const QDate& date) const {
    return QDir(m_folder).filePath(Prefix + date.toString(u"yyyy-MM"_qs) + Suffix);
}

void TPlayLog::Append(const PlayLogLine& line) {
    const QString path = FileOf(line.time.date());
    // Asked before the file is opened, because opening for append creates it and the answer would
    // then always be yes.
    const bool begun = QFileInfo::exists(path);
    QDir().mkpath(m_folder);
    QFile file(path);
    const QByteArray bytes = (line.ToText() + u'\n').toUtf8();
    // One write of a whole line to a file opened for appending: lines of two
    // writers never interleave.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        qCInfo(lcPlayback).noquote()
            << "The play log could not be written:" << path << "-" << file.errorString();
        return;
    }
    file.close();
    if (!begun)
        removeOldFiles();
}

QList<PlayLogLine> TPlayLog::ReadAll() const {
    QList<PlayLogLine> lines;
    for (const QString& name : logFiles(m_folder)) {
        QFile file(QDir(m_folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> raw = file.readAll().split('\n');
        for (const QByteArray& bytes : raw) {
            if (const auto line = PlayLogLine::FromText(QString::fromUtf8(bytes).remove(u'\r')))
                lines.append(*line);
        }
    }
    // Lines of the same second keep their file order in the stable sort, so the reversal below
    // puts the later one first.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const PlayLogLine& a, const PlayLogLine& b) { return a.time < b.time; });
    std::reverse(lines.begin(), lines.end());
    return lines;
}

void TPlayLog::removeOldFiles() const {
    const QStringList files = logFiles(m_folder);
    // With 14 files, indexes 0 and 1 pass the test and go, leaving the newest 12.
    for (qsizetype i = 0; i + MonthsKept < files.size(); ++i) {
        const QString path = QDir(m_folder).filePath(files[i]);
        if (!QFile::remove(path))
            qCInfo(lcPlayback).noquote() << "An old play log could not be removed:" << path;
    }
}

} // namespace announcer
