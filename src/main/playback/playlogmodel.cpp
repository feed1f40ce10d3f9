// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlogmodel.h"

#include "playlog.h"
#include "playlogline.h"
#include "playlogtext.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <memory>

namespace announcer {

namespace {

using Row = PlayLogLoader::Row;

// Compares wall seconds alone, so rows of one second count as equal and upper_bound places a new
// row behind those already there.
bool earlier(const Row& a, const Row& b) {
    return a.wall < b.wall;
}

qint64 dayOf(qint64 wall) {
    return wall / PlayLogText::SecondsPerDay;
}

//! The log's text of the rows [first, last), the last first.
template <class Iterator>
QString textOf(Iterator first, Iterator last, const QList<PlayLogLoader::Fields>& fields,
               const QStringList& files) {
    QString text;
    qsizetype size = 0;
    // A first pass adds up the length so that the text is allocated once: 19 for the time, 3 for
    // the tabs and 1 for the line break of each row.
    for (auto row = first; row != last; ++row)
        size += 19 + 3 + fields[row->fields].origin.size() + fields[row->fields].outcome.size() +
                files[row->file].size() + 1;
    text.reserve(size);
    // Steps back before it reads, so an empty range is never dereferenced.
    for (auto row = last; row != first;) {
        --row;
        // The break goes in front of every line but the first written (last - 1), so the text does
        // not end in one.
        if (row + 1 != last)
            text += u'\n';
        const PlayLogLoader::Fields& f = fields[row->fields];
        text += PlayLogText::timeText(row->wall);
        text += u'\t';
        text += f.origin;
        text += u'\t';
        text += f.outcome;
        text += u'\t';
        text += files[row->file];
    }
    return text;
}

QString nameOf(const QString& path) {
    // lastIndexOf gives -1 where a separator is missing. The later of the two wins, so
    // "D:/a\b.mp3" gives "b.mp3", and a path with neither comes back whole.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

} // namespace

PlayLogModel::PlayLogModel(const PlayLog& log, QObject* parent)
    : QAbstractTableModel(parent)
    , m_log{log} {
    connect(&log, &PlayLog::lineAppended, this, &PlayLogModel::append);
    reload();
}

PlayLogModel::~PlayLogModel() {
    // Destroying the loader waits for its thread, so no callback can use this object afterwards.
    // The text thread must be joined too: a std::thread destroyed while joinable ends the program.
    m_loader.reset();
    if (m_textMaker.joinable())
        m_textMaker.join();
}

void PlayLogModel::reload() {
    m_loader.reset();
    beginResetModel();
    // Batches of the former loader may still be queued for this thread; the new number makes
    // take() and finish() turn them away.
    ++m_generation;
    m_rows.clear();
    m_fields.clear();
    m_files.clear();
    // These ids index m_fields and m_files, so they have to be emptied together with them.
    m_writtenFields.clear();
    m_writtenFiles.clear();
    m_waiting.clear();
    m_days.clear();
    m_first = m_last = 0;
    endResetModel();
    Q_EMIT daysChanged();

    const QList<PlayLog::MonthFile> months = m_log.months();
    // An empty entry marks the month as still to come: append() holds its lines back until take()
    // or finish() clears the entry.
    for (const PlayLog::MonthFile& month : months)
        m_waiting[month.month];
    const std::uint64_t generation = m_generation;
    m_loader = std::make_unique<PlayLogLoader>(
        months,
        [this, generation](PlayLogLoader::Batch batch) {
            // The callback runs on the loader's thread and only posts. Through the shared pointer
            // a copy of the functor copies no rows, and the batch is moved out when take() runs on
            // this object's thread.
            auto shared = std::make_shared<PlayLogLoader::Batch>(std::move(batch));
            QMetaObject::invokeMethod(
                this, [this, generation, shared] { take(generation, std::move(*shared)); },
                Qt::QueuedConnection);
        },
        [this, generation] {
            QMetaObject::invokeMethod(
                this, [this, generation] { finish(generation); }, Qt::QueuedConnection);
        });
}

void PlayLogModel::take(std::uint64_t generation, PlayLogLoader::Batch batch) {
    if (generation != m_generation)
        return;
    // A batch's indices count from 0 in its own lists. With 40 entries in m_fields already, its
    // field 3 becomes 43, so the bases are read before the lists are joined.
    const auto fieldBase = quint32(m_fields.size());
    const auto fileBase = quint32(m_files.size());
    m_fields.append(batch.fields);
    m_files.append(batch.files);
    for (Row& row : batch.rows) {
        row.fields += fieldBase;
        row.file += fileBase;
    }
    // Lines of this month written since it was listed come after it.
    const auto waiting = m_waiting.find(batch.month);
    if (waiting != m_waiting.end()) {
        // Held lines are in the order they were written, which need not be the order of their
        // times, so each one seeks its own place, behind rows of the same second.
        for (const Row& row : waiting->second)
            batch.rows.insert(std::upper_bound(batch.rows.begin(), batch.rows.end(), row, earlier),
                              row);
        // From here on append() inserts lines of this month directly.
        m_waiting.erase(waiting);
    }
    addDays(batch.rows);
    insert(std::move(batch.rows));
}

void PlayLogModel::finish(std::uint64_t generation) {
    if (generation != m_generation)
        return;
    // Done before loaded() is emitted, so that loading() is already false for whoever listens.
    m_loader.reset();
    // Months listed but not read (a file removed meanwhile): their lines
    // written since show all the same.
    for (auto& [month, rows] : m_waiting) {
        addDays(rows);
        // One at a time, because insert() places a whole vector by its first row and these may be
        // unsorted or belong between rows already there.
        for (const Row& row : rows)
            insert({row});
    }
    m_waiting.clear();
    Q_EMIT loaded();
}

void PlayLogModel::append(const PlayLogLine& line) {
    const auto intern = [](QHash<QString, quint32>& ids, auto& list, const QString& key,
                           auto value) {
        // Only texts written since the last reload are looked up here, not those that came in
        // batches. An id stays valid until the next reload, as the lists only grow until then.
        const auto found = ids.constFind(key);
        if (found != ids.cend())
            return *found;
        list.append(value);
        const auto id = quint32(list.size() - 1);
        ids.insert(key, id);
        return id;
    };
    const QString origin = line.originField();
    const QString outcome = line.outcomeField();
    QString file = line.file;
    // A tab or line break in the file field would break the line's text into more fields or lines.
    file.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    // The tab in the key keeps apart pairs that would read the same when joined, such as "a" with
    // "bc" and "ab" with "c".
    const Row row{PlayLogText::wallSecond(line.time.date(), line.time.time()),
                  intern(m_writtenFields, m_fields, origin + u'\t' + outcome,
                         PlayLogLoader::Fields{origin, outcome, !line.isSpeech()}),
                  intern(m_writtenFiles, m_files, file, file)};
    // Months are looked up by their first day: a line of 17 May looks for 1 May.
    const QDate month(line.time.date().year(), line.time.date().month(), 1);
    const auto waiting = m_waiting.find(month);
    if (waiting != m_waiting.end()) {
        waiting->second.push_back(row);
        return;
    }
    addDays({row});
    insert({row});
}

void PlayLogModel::addDays(const std::vector<Row>& rows) {
    const std::size_t before = m_days.size();
    qint64 last = -1;
    for (const Row& row : rows) {
        const qint64 day = dayOf(row.wall);
        // Rows of one day mostly follow each other, so the set is asked once for each run of them.
        // Unsorted rows only cost more lookups.
        if (day != last)
            m_days.insert(day);
        last = day;
    }
    if (m_days.size() != before)
        Q_EMIT daysChanged();
}

void PlayLogModel::insert(std::vector<Row> rows) {
    if (rows.empty())
        return;
    const auto n = qsizetype(rows.size());
    // The first row alone decides the place of all, behind rows of the same second: among seconds
    // 10, 20, 20, 30 a new 20 goes in at index 3.
    const qsizetype at =
        std::upper_bound(m_rows.begin(), m_rows.end(), rows.front(), earlier) - m_rows.begin();
    qsizetype shownFrom = 0;
    qsizetype shownTo = n;
    if (m_day.isValid()) {
        // The rows are sorted, so both ends can be searched for. onDay holds for rows before the
        // day: with days 5, 5, 6, 7 and day 6 shown, shownFrom is 2 and shownTo is 3.
        const qint64 day = m_day.toJulianDay();
        const auto onDay = [day](const Row& row) { return dayOf(row.wall) < day; };
        const auto beyond = [day](const Row& row) { return dayOf(row.wall) <= day; };
        shownFrom = std::partition_point(rows.begin(), rows.end(), onDay) - rows.begin();
        shownTo = std::partition_point(rows.begin(), rows.end(), beyond) - rows.begin();
    }
    if (shownFrom == shownTo) {
        // None of them shown: the rows shown only move.
        m_rows.insert(m_rows.begin() + at, rows.begin(), rows.end());
        // Rows put in before the range shift it in m_rows, but view rows count back from m_last
        // and keep their numbers, so the views need no signal.
        findShown();
    } else if (shownFrom == 0 && shownTo == n) {
        // All of them shown, together among (or before, or after) those shown.
        const qsizetype end = m_first == m_last ? at : m_last;
        // View row 0 is m_rows[m_last - 1], so the new rows start at end - at. With m_last 10, two
        // rows put in at 4 become view rows 6 and 7. This call has to come before m_rows changes.
        beginInsertRows({}, int(end - at), int(end - at + n - 1));
        m_rows.insert(m_rows.begin() + at, rows.begin(), rows.end());
        // An empty range may stand anywhere in m_rows, so it is first moved to where the rows went
        // in.
        if (m_first == m_last)
            m_first = at;
        m_last = end + n;
        endInsertRows();
    } else {
        // Only some of the rows belong to the day shown, as when a whole month arrives while one
        // of its days is chosen; the views read everything anew.
        beginResetModel();
        m_rows.insert(m_rows.begin() + at, rows.begin(), rows.end());
        findShown();
        endResetModel();
    }
}

void PlayLogModel::findShown() {
    if (!m_day.isValid()) {
        m_first = 0;
        m_last = qsizetype(m_rows.size());
        return;
    }
    const qint64 day = m_day.toJulianDay();
    m_first = std::partition_point(m_rows.begin(), m_rows.end(),
                                   [day](const Row& row) { return dayOf(row.wall) < day; }) -
              m_rows.begin();
    // Searching from m_first keeps m_last from falling below it; a day without lines gives an
    // empty range.
    m_last = std::partition_point(m_rows.begin() + m_first, m_rows.end(),
                                  [day](const Row& row) { return dayOf(row.wall) <= day; }) -
             m_rows.begin();
}

void PlayLogModel::setDay(const QDate& day) {
    if (day == m_day)
        return;
    // rowCount() and shownRow() depend on the range, so the day and the range change inside one
    // reset. m_rows stays as it is, which lets the day change while months are still being read.
    beginResetModel();
    m_day = day;
    findShown();
    endResetModel();
}

QList<QDate> PlayLogModel::days() const {
    QList<QDate> days;
    days.reserve(qsizetype(m_days.size()));
    for (auto day = m_days.rbegin(); day != m_days.rend(); ++day)
        days.append(QDate::fromJulianDay(*day));
    return days;
}

const Row& PlayLogModel::shownRow(int row) const {
    // With m_first 3 and m_last 8, row 0 is m_rows[7] and row 4 is m_rows[3]. The row is not
    // checked here; callers must keep it below rowCount().
    return m_rows[std::size_t(m_last - 1 - row)];
}

QString PlayLogModel::lineText(int row) const {
    const Row& r = shownRow(row);
    const PlayLogLoader::Fields& fields = m_fields[r.fields];
    return PlayLogText::timeText(r.wall) + u'\t' + fields.origin + u'\t' + fields.outcome + u'\t' +
           m_files[r.file];
}

QString PlayLogModel::shownText() const {
    return textOf(m_rows.begin() + m_first, m_rows.begin() + m_last, m_fields, m_files);
}

void PlayLogModel::makeShownText(std::function<void(const QString& text)> done) {
    // Waits for the text still being made, since assigning to a joinable std::thread ends the
    // program.
    if (m_textMaker.joinable())
        m_textMaker.join();
    const std::uint64_t request = ++m_textRequest;
    // The thread works on a copy of the rows shown; the texts are shared.
    std::vector<Row> rows(m_rows.begin() + m_first, m_rows.begin() + m_last);
    // The lists are implicitly shared: copying them is cheap, and a later append by the model
    // detaches its own list and leaves the thread's alone.
    m_textMaker = std::thread([this, request, rows = std::move(rows), fields = m_fields,
                               files = m_files, done = std::move(done)]() mutable {
        auto text = std::make_shared<QString>(textOf(rows.begin(), rows.end(), fields, files));
        QMetaObject::invokeMethod(
            this,
            [this, request, text, done = std::move(done)] {
                // A result that was already queued when a newer request came is dropped. The
                // number is changed and compared on this object's thread only, so it needs no
                // lock.
                if (request == m_textRequest)
                    done(*text);
            },
            Qt::QueuedConnection);
    });
}

int PlayLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_last - m_first);
}

int PlayLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlayLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = shownRow(index.row());
    const PlayLogLoader::Fields& fields = m_fields[row.fields];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case TimeColumn:
            return PlayLogText::timeText(row.wall);
        case OriginColumn:
            return fields.origin;
        case OutcomeColumn:
            return fields.outcome;
        case FileColumn:
            return m_files[row.file];
        default:
            return {};
        }
    case Qt::ToolTipRole:
        if (index.column() == FileColumn)
            return m_files[row.file];
        if (index.column() == OutcomeColumn)
            return fields.outcome;
        return {};
    case FileNameRole:
        // Text that was spoken may hold a slash, and nameOf() would cut it there, so only real
        // files get a name.
        if (index.column() == FileColumn && fields.isFile)
            return nameOf(m_files[row.file]);
        return {};
    default:
        return {};
    }
}

QVariant PlayLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TimeColumn:
        return tr("时间");
    case OriginColumn:
        return tr("来源");
    case OutcomeColumn:
        return tr("结果");
    case FileColumn:
        return tr("文件");
    default:
        return {};
    }
}

} // namespace announcer
