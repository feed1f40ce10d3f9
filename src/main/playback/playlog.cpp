// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlog.h"

#include "paths.h"
#include "playbacklog.h"
#include "playlogtext.h"
#include "uniquefd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace announcer {

namespace {

// Appends lines to text files named by month and reads them back, newest first. append chooses the
// file from the line's adjusted time, writes through appendWhole and reports the result by signal;
// m_lostNow counts the present run of failures, m_lostTotal all of them. Beginning a month's file
// triggers the removal of old ones. That removal and readAll both work from months(), so a file
// whose name does not fit the pattern is neither read nor deleted.
const QString Prefix = u"playlog-"_qs;
const QString Suffix = u".txt"_qs;

//! The month a file of the log is named after, or a null date for another file.
QDate monthOf(const QString& name) {
    static const QRegularExpression form(u"^playlog-(\\d{4})-(\\d{2})\\.txt$"_qs);
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch())
        return {};
    // Digits can fit the pattern and still name no month: "playlog-2026-13.txt" gives an invalid
    // date, which months() passes over.
    return QDate(match.capturedView(1).toInt(), match.capturedView(2).toInt(), 1);
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

//! Appends bytes to the file at path, whole or not at all; an error's text
//! otherwise. A file that ends inside a line (cut by an older writer) gets
//! a line break first, so that the new line stands on its own.
std::optional<QString> appendWhole(const QString& path, QByteArray bytes) {
    const QByteArray name = QFile::encodeName(path);
    // O_APPEND puts each write at the end of the file; reading is needed too, for the look at the
    // last byte below.
    UniqueFd fd{::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666)};
    if (!fd.isOpen())
        return errorText(errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return errorText(errno);
    // One copy of the program writes the log (the single-copy guard), so
    // the file ends where this line begins.
    const off_t before = info.st_size;
    if (before > 0) {
        char last = '\n';
        if (::pread(fd.get(), &last, 1, before - 1) == 1 && last != '\n')
            bytes.prepend('\n');
    }
    qsizetype done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(fd.get(), bytes.constData() + done, size_t(bytes.size() - done));
        // A signal came before anything was written: the same bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that takes nothing sets no errno, so it is reported as a full disk; trying
            // again could loop without end.
            error = written < 0 ? errno : ENOSPC;
            break;
        }
        done += written;
    }
    if (done == bytes.size())
        return fd.Close() ? std::nullopt : std::optional<QString>(errorText(errno));
    // Take back the part written: a line is there whole or not at all.
    if (done > 0 && ::ftruncate(fd.get(), before) != 0)
        qCInfo(lcPlayback).noquote()
            << "A cut line could not be taken back from" << path << "-" << errorText(errno);
    // The write's error was kept in a variable because ftruncate may have changed errno since.
    return errorText(error);
}

} // namespace

PlayLog::PlayLog(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder{std::move(folder)} {}

PlayLog::~PlayLog() {
    // append logs only the first failure of a run, so a run that no later write ended has its
    // count told here.
    if (m_lostNow > 0)
        qCInfo(lcPlayback).noquote()
            << m_lostNow << "lines of the play log could not be written:" << m_folder;
}

QString PlayLog::fileOf(const QDate& date) const {
    return QDir(m_folder).filePath(Prefix + date.toString(u"yyyy-MM"_qs) + Suffix);
}

bool PlayLog::append(PlayLogLine line) {
    // Adjusted before fileOf is asked, so the line goes into the month of the time it shows.
    line.time = PlayLogText::existingLocalTime(line.time);
    // For speech this field holds the words spoken, not a path, so it is left alone.
    if (!line.isSpeech())
        line.file = Paths::toFileSystem(line.file);
    const QString path = fileOf(line.time.date());
    // Must be asked before appendWhole, which creates the file.
    const bool begun = !QFileInfo::exists(path);
    QDir().mkpath(m_folder);
    if (const auto error = appendWhole(path, (line.toText() + u'\n').toUtf8())) {
        // The old count is tested: only the first loss of a run is logged, while every loss is
        // counted and signalled.
        if (m_lostNow++ == 0)
            qCInfo(lcPlayback).noquote() << "The play log could not be written:" << path << "-"
                                         << *error << "(lines are counted until it can)";
        ++m_lostTotal;
        Q_EMIT lineLost(m_lostTotal);
        return false;
    }
    if (m_lostNow > 0) {
        qCInfo(lcPlayback).noquote()
            << "The play log is written again;" << m_lostNow << "lines could not be written";
        m_lostNow = 0;
    }
    Q_EMIT lineAppended(line);
    if (begun)
        removeOldFiles(line.time.date());
    return true;
}

QList<PlayLog::MonthFile> PlayLog::months() const {
    QList<MonthFile> months;
    const QDir dir(m_folder);
    // Year and zero-padded month sort by name as they do by date, so reversed name order is newest
    // first.
    for (const QFileInfo& entry :
         dir.entryInfoList({Prefix + u'*' + Suffix}, QDir::Files, QDir::Name | QDir::Reversed)) {
        const QDate month = monthOf(entry.fileName());
        if (month.isValid())
            months.append({month, entry.filePath(), entry.size()});
    }
    return months;
}

QList<PlayLogLine> PlayLog::readAll() const {
    QList<PlayLogLine> lines;
    const QList<MonthFile> files = months();
    // Goes from the oldest month to the newest, so the lines are already close to the rising order
    // sorted for below.
    for (auto month = files.rbegin(); month != files.rend(); ++month) {
        QFile file(month->path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> raw = file.readAll().split('\n');
        for (const QByteArray& bytes : raw) {
            if (const auto line = PlayLogLine::fromUtf8(bytes))
                lines.append(*line);
        }
    }
    // Stable, so lines of one second keep their file order until the reversal: A then B at
    // 08:00:00 comes out as B, A.
    std::stable_sort(lines.begin(), lines.end(), [](const PlayLogLine& a, const PlayLogLine& b) {
        return PlayLogText::wallSecond(a.time.date(), a.time.time()) <
               PlayLogText::wallSecond(b.time.date(), b.time.time());
    });
    std::reverse(lines.begin(), lines.end());
    return lines;
}

void PlayLog::removeOldFiles(const QDate& writing) const {
    // Writing in December 2026 goes back 11 months to 2026-01-01: January 2026 stays, December
    // 2025 goes.
    const QDate oldestKept = QDate(writing.year(), writing.month(), 1).addMonths(1 - MonthsKept);
    for (const MonthFile& file : months()) {
        if (file.month >= oldestKept)
            continue;
        if (!QFile::remove(file.path))
            qCInfo(lcPlayback).noquote() << "An old play log could not be removed:" << file.path;
    }
}

} // namespace announcer
