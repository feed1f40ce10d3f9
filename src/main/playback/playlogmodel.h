// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playlogloader.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace announcer {

struct PlayLogLine;
class PlayLog;

//! The play log as its viewer shows it: newest first, one row per line, in
//! columns time, origin, outcome and file, all days or one. The log is read
//! on a thread of its own (PlayLogLoader), newest month first, and each
//! month shows as soon as it is read, so the window's thread never waits
//! for it; lines the log writes meanwhile and afterwards show as they are
//! written. A line is kept in 16 bytes, its texts shared with the lines
//! that have the same ones.
class PlayLogModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TimeColumn, OriginColumn, OutcomeColumn, FileColumn, ColumnCount };
    //! On FileColumn: the played file's name, without its folder; empty for
    //! a line of speech (the column holds what was said).
    static constexpr int FileNameRole = Qt::UserRole;

    //! Starts reading log.
    explicit PlayLogModel(const PlayLog& log, QObject* parent = nullptr);
    //! Stops the reading.
    ~PlayLogModel() override;

    //! Reads the log afresh, keeping the day shown.
    void reload();
    //! True until the log has been read whole.
    [[nodiscard]] bool loading() const noexcept { return m_loader != nullptr; }

    //! Shows the lines of day only; a null date shows all.
    void setDay(const QDate& day);
    [[nodiscard]] const QDate& day() const noexcept { return m_day; }
    //! The days that have lines, newest first.
    [[nodiscard]] QList<QDate> days() const;
    //! Lines read, of every day.
    [[nodiscard]] qsizetype totalLines() const noexcept { return qsizetype(m_rows.size()); }

    //! A row as the log's text.
    [[nodiscard]] QString lineText(int row) const;
    //! The rows shown as the log's text, a line each.
    [[nodiscard]] QString shownText() const;
    //! ShownText made on a thread of its own (a year of lines takes the best
    //! part of a second), handed to done here; a call while one is being
    //! made replaces it.
    void makeShownText(std::function<void(const QString& text)> done);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

Q_SIGNALS:
    //! Days() changed.
    void daysChanged();
    //! The log has been read whole (Loading() is false from now on).
    void loaded();

private:
    using Row = PlayLogLoader::Row;

    void take(std::uint64_t generation, PlayLogLoader::Batch batch);
    void finish(std::uint64_t generation);
    void append(const PlayLogLine& line);
    //! Inserts rows (sorted, all of one place among the rows there are).
    void insert(std::vector<Row> rows);
    void addDays(const std::vector<Row>& rows);
    //! The range of m_rows shown, for the day shown.
    void findShown();
    [[nodiscard]] const Row& shownRow(int row) const;

    const PlayLog& m_log;
    std::unique_ptr<PlayLogLoader> m_loader;
    std::uint64_t m_generation{0};
    //! Makes the text for MakeShownText.
    std::thread m_textMaker;
    std::uint64_t m_textRequest{0};

    //! Every line read or written, oldest first.
    std::deque<Row> m_rows;
    QList<PlayLogLoader::Fields> m_fields;
    QStringList m_files;
    //! The texts of lines written while the viewer is open, by text.
    QHash<QString, quint32> m_writtenFields;
    QHash<QString, quint32> m_writtenFiles;
    //! Months the loader has still to hand over, and lines written meanwhile
    //! that belong to them.
    std::map<QDate, std::vector<Row>> m_waiting;
    //! Julian day numbers of the days with lines.
    std::set<qint64> m_days;

    QDate m_day;
    //! m_rows[m_first, m_last) are shown, the last of them first.
    qsizetype m_first{0};
    qsizetype m_last{0};
};

} // namespace announcer
