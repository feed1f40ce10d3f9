// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedulelistmodel.h"

#include "paths.h"

#include <QCoreApplication>

#include <algorithm>

namespace announcer {

namespace {

// Keeps the schedule's rows in a compact form and serves them to Qt views. A row holds an offset
// into one text pool, where its stamp and path lie end to end, and numbers into tables of distinct
// times and rules; data() turns these into texts on demand. makeRow() adds to the pool and tables,
// while replaced or removed texts stay behind, counted in m_unused, until compact() rewrites the
// pool. File checks, parsed times and the warning icon are caches filled from const readers.
// m_rows and m_files must change together, because missing() uses one row number for both.
QString missingFileText() {
    return QCoreApplication::translate("announcer::ScheduleListModel", "文件不存在，到时不会播放");
}

//! The number of text in a table of distinct texts, added when new.
qint32 idOf(const QString& text, QStringList& texts, QHash<QString, qint32>& ids) {
    const auto it = ids.constFind(text);
    if (it != ids.cend())
        return *it;
    // The number is the position the text is about to take, so it is read before the append.
    // Nothing takes texts out of the tables again, so a number stays valid for the model's life.
    const auto id = qint32(texts.size());
    texts.append(text);
    ids.insert(text, id);
    return id;
}

} // namespace

ScheduleListModel::ScheduleListModel(QObject* parent)
    : QAbstractTableModel(parent) {
    // Rule 0 is the default rule, whose stored form is empty.
    idOf(QString(), m_rules, m_ruleIds);
    // Keeps m_ruleValues as long as m_rules; ruleId() compares lengths to tell a new rule from a
    // known one.
    m_ruleValues.emplace_back();
}

qint32 ScheduleListModel::ruleId(const ScheduleRule& rule) {
    if (rule.isDefault())
        return 0;
    // Rules are told apart by their stored text, so two that write the same text share a number.
    const qint32 id = idOf(rule.toText(), m_rules, m_ruleIds);
    // With only the default held, the first new rule gets number 1 while one value is stored, so
    // its value is added; next time 1 is compared with 2 and nothing happens. The value is read
    // back from the text, so it carries whatever fromText() drops or corrects.
    if (std::size_t(id) == m_ruleValues.size())
        m_ruleValues.push_back(ScheduleRule::fromText(m_rules[id]));
    return id;
}

void ScheduleListModel::setColumns(int count) {
    if (count == m_columns)
        return;
    beginResetModel();
    m_columns = count;
    endResetModel();
}

void ScheduleListModel::setRowIcon(const QIcon& icon) {
    // QIcon has no equality operator, so the cache keys stand in for it.
    if (icon.cacheKey() == m_rowIcon.cacheKey())
        return;
    m_rowIcon = icon;
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

void ScheduleListModel::setMissingFileIcon(std::function<QIcon()> make) {
    m_makeMissingIcon = std::move(make);
    // Drops the picture made by the earlier function; the next missing row asked for its icon
    // makes a new one.
    m_missingIcon.reset();
}

void ScheduleListModel::setToday(const QDate& today, int firstShown, int lastShown) {
    if (today == m_today)
        return;
    m_today = today;
    firstShown = std::max(firstShown, 0);
    // The default INT_MAX becomes the last row. An empty model gives -1 here, which fails the test
    // below, so no invalid index is sent out.
    lastShown = std::min(lastShown, rowCount() - 1);
    if (m_columns > 2 && firstShown <= lastShown)
        Q_EMIT dataChanged(index(firstShown, 2), index(lastShown, 2), {Qt::DisplayRole});
}

int ScheduleListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ScheduleListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

const QIcon& ScheduleListModel::missingIcon() const {
    // The optional tells "not made yet" from "made but empty", so a null icon is also made just
    // once.
    if (!m_missingIcon)
        m_missingIcon = m_makeMissingIcon ? m_makeMissingIcon() : QIcon();
    return *m_missingIcon;
}

QVariant ScheduleListModel::data(const QModelIndex& index, int role) const {
    // Turns away invalid, out-of-range and foreign indexes, which lets the code below use the row
    // unchecked.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    const int column = index.column();
    const Row& r = m_rows[std::size_t(row)];
    switch (role) {
    case Qt::DisplayRole:
        if (column == 0)
            return m_times[r.time];
        if (column == 1)
            return Paths::extractFileName(path(r));
        return m_ruleValues[std::size_t(r.rule)].Caption(m_today);
    case Qt::DecorationRole:
        if (column == 0)
            return m_rowIcon;
        if (column == 1 && missing(row))
            return missingIcon();
        return {};
    case Qt::ForegroundRole:
        if (column >= 2)
            return {};
        // Tested before the pause, so a paused row without a file gets the missing colour. Asking
        // may look at the disk the first time.
        if (missing(row))
            return MissingColor;
        return m_ruleValues[std::size_t(r.rule)].paused ? QVariant(PausedColor) : QVariant();
    case Qt::AccessibleDescriptionRole: {
        if (column >= 2)
            return {};
        QStringList told;
        if (missing(row))
            told << missingFileText();
        const ScheduleRule& rule = m_ruleValues[std::size_t(r.rule)];
        // The missing file is told on both of the first columns, the rule on the first alone. A
        // paused row without a file thus gives two texts there, joined into one.
        if (column == 0 && !rule.isDefault())
            told << rule.Caption(m_today);
        return told.isEmpty() ? QVariant() : QVariant(told.join(tr("；")));
    }
    case MarkRole:
        return column == 0 ? m_ruleValues[std::size_t(r.rule)].mark() : QVariant();
    case PathRole:
        return path(r).toString();
    case StampRole:
        return stamp(r).toString();
    case MissingRole:
        return missing(row);
    case RuleRole:
        return m_rules[r.rule];
    default:
        return {};
    }
}

QVariant ScheduleListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return QCoreApplication::translate("announcer::ScheduleListModel", "时间");
    case 1:
        return QCoreApplication::translate("announcer::ScheduleListModel", "播报文件");
    case 2:
        return QCoreApplication::translate("announcer::ScheduleListModel", "播放规则");
    default:
        return {};
    }
}

Qt::ItemFlags ScheduleListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

ScheduleEntry ScheduleListModel::entry(int row) const {
    // at() throws for a row out of range, as in the other methods that take a bare row number.
    const Row& r = m_rows.at(std::size_t(row));
    return ScheduleEntry::make(m_times[r.time], path(r).toString(), stamp(r).toString());
}

const ScheduleRule& ScheduleListModel::rule(int row) const {
    return m_ruleValues[std::size_t(m_rows.at(std::size_t(row)).rule)];
}

int ScheduleListModel::secondOfDay(int row, QChar separator) const {
    // The cache holds one number per distinct time, not per row, and is right for one separator;
    // another one makes all of it stale.
    if (separator != m_secondsSeparator) {
        m_seconds.assign(std::size_t(m_times.size()), -2);
        m_secondsSeparator = separator;
    }
    const qint32 time = m_rows.at(std::size_t(row)).time;
    // Times added since the last call get the "not read" mark, and those already parsed are kept.
    if (m_seconds.size() < std::size_t(m_times.size()))
        m_seconds.resize(std::size_t(m_times.size()), -2);
    qint32& second = m_seconds[std::size_t(time)];
    if (second == -2) {
        // Only the exact time text plays: "8:30:00" never does.
        const QString& text = m_times[time];
        QTime parsed;
        if (text.size() == 8)
            parsed =
                QTime::fromString(text, u"HH"_qs + separator + u"mm"_qs + separator + u"ss"_qs);
        // With ":" as separator, "08:30:00" gives 30600000 ms, stored as 30600. A failed parse is
        // stored as -1, so it is not tried again.
        second = parsed.isValid() ? parsed.msecsSinceStartOfDay() / 1000 : -1;
    }
    return second;
}

QStringView ScheduleListModel::pathOf(int row) const {
    // The view points into m_pool, so it must not be kept across a call that adds, changes or
    // removes rows.
    return path(m_rows.at(std::size_t(row)));
}

ScheduleListModel::Row ScheduleListModel::makeRow(const ScheduleEntry& entry,
                                                  const ScheduleRule& rule) {
    Row row;
    // Taken before the appends, as the row's texts start where the pool now ends. With 100
    // characters in the pool, a stamp of 5 and a path of 20, the stamp lies at 100, the path at
    // 105 and the pool ends at 125.
    row.text = m_pool.size();
    row.stampLength = qint32(entry.Stamp.size());
    row.pathLength = qint32(entry.Path.size());
    m_pool.append(entry.Stamp);
    m_pool.append(entry.Path);
    row.time = idOf(entry.Time, m_times, m_timeIds);
    row.rule = ruleId(rule);
    return row;
}

int ScheduleListModel::append(const ScheduleEntry& entry, const ScheduleRule& rule) {
    const int at = rowCount();
    const Row row = makeRow(entry, rule);
    beginInsertRows({}, at, at);
    m_rows.push_back(row);
    m_files.push_back(Unchecked);
    endInsertRows();
    return at;
}

void ScheduleListModel::appendRows(const std::function<void(const RowSink& append)>& fill) {
    // The rows are made first and join the list in one insertion.
    std::vector<Row> added;
    // The sink refers to locals of this method, so fill must not keep it for later use.
    fill([&](const ScheduleEntry& entry, const ScheduleRule& rule) {
        added.push_back(makeRow(entry, rule));
    });
    m_pool.squeeze();
    // An insertion of no rows would announce a last row before the first, which Qt does not allow.
    if (added.empty())
        return;
    const int at = rowCount();
    beginInsertRows({}, at, at + int(added.size()) - 1);
    m_rows.insert(m_rows.end(), added.begin(), added.end());
    // Only the new tail is filled with Unchecked; earlier rows keep their results.
    m_files.resize(m_rows.size(), Unchecked);
    endInsertRows();
}

void ScheduleListModel::setEntry(int row, const ScheduleEntry& entry) {
    Row& r = m_rows.at(std::size_t(row));
    // Counted while the row still has its old lengths; makeRow() below replaces them.
    m_unused += r.stampLength + r.pathLength;
    const qint32 rule = r.rule;
    // The empty rule passed here would reset the row to rule 0, hence the number saved above and
    // put back below.
    r = makeRow(entry, {});
    r.rule = rule;
    m_files[std::size_t(row)] = Unchecked;
    Q_EMIT dataChanged(index(row, 0), index(row, m_columns - 1));
    compact();
}

void ScheduleListModel::setRule(int row, const ScheduleRule& rule) {
    m_rows.at(std::size_t(row)).rule = ruleId(rule);
    Q_EMIT dataChanged(
        index(row, 0), index(row, m_columns - 1),
        {RuleRole, MarkRole, Qt::DisplayRole, Qt::ForegroundRole, Qt::AccessibleDescriptionRole});
}

void ScheduleListModel::remove(int row) {
    // A bad row throws here, before the removal is announced to views. The reference must not be
    // used after the erase, when it no longer names this row.
    const Row& r = m_rows.at(std::size_t(row));
    beginRemoveRows({}, row, row);
    m_unused += r.stampLength + r.pathLength;
    m_rows.erase(m_rows.begin() + row);
    m_files.erase(m_files.begin() + row);
    endRemoveRows();
    compact();
}

void ScheduleListModel::forgetFileChecks(int firstShown, int lastShown) {
    // Every result is dropped, though just the shown rows are announced; the others are looked up
    // again when asked for.
    std::fill(m_files.begin(), m_files.end(), quint8(Unchecked));
    firstShown = std::max(firstShown, 0);
    lastShown = std::min(lastShown, rowCount() - 1);
    if (firstShown <= lastShown)
        Q_EMIT dataChanged(
            index(firstShown, 0), index(lastShown, 1),
            {Qt::ForegroundRole, Qt::DecorationRole, Qt::AccessibleDescriptionRole, MissingRole});
}

QStringView ScheduleListModel::stamp(const Row& row) const {
    return QStringView(m_pool).sliced(row.text, row.stampLength);
}

QStringView ScheduleListModel::path(const Row& row) const {
    return QStringView(m_pool).sliced(row.text + row.stampLength, row.pathLength);
}

bool ScheduleListModel::missing(int row) const {
    quint8& check = m_files[std::size_t(row)];
    if (check == Unchecked)
        check = Paths::fileExists(path(m_rows[std::size_t(row)]).toString()) ? Present : Missing;
    return check == Missing;
}

void ScheduleListModel::compact() {
    constexpr qsizetype Small = 1 << 16;
    // Both limits must be reached: with 70000 unused of 200000 the pool stays, with 100000 it is
    // rewritten. This keeps small edits from copying the whole pool each time.
    if (m_unused < Small || m_unused * 2 < m_pool.size())
        return;
    QString pool;
    pool.reserve(m_pool.size() - m_unused);
    for (Row& row : m_rows) {
        // The old offset is saved before it is overwritten. Stamp and path are copied as one
        // piece, so the path still follows the stamp directly.
        const qsizetype from = row.text;
        row.text = pool.size();
        pool.append(QStringView(m_pool).sliced(from, row.stampLength + row.pathLength));
    }
    m_pool = std::move(pool);
    m_unused = 0;
}

} // namespace announcer
