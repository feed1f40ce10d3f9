// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduleentry.h"
#include "schedulerule.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QHash>
#include <QIcon>
#include <QStringList>

#include <climits>
#include <functional>
#include <optional>
#include <vector>

namespace announcer {

//! The rows of the schedule list `lv2`: one per entry of "timer.ini", in the
//! order they were added, each with its rule. Column 0 shows Time with the
//! row icon, column 1 FileName, a third column (when there is one) the rule's
//! caption for today; Path, Stamp and the rule travel with the row unseen
//! (in the roles below, on every column).
//!
//! A row whose Path names no file (so the clock will play nothing for it) is
//! drawn in MissingColor with a warning icon before its file name and a
//! description for screen readers. A paused row is drawn in PausedColor, and
//! a row limited to some days carries its rule's mark (MarkRole, drawn at the
//! right of its first column) and tells its rule to screen readers there:
//! the rule column itself lies beyond the list's width. Whether the file is there is looked at
//! when the row is first shown after it was added, changed or the files
//! were forgotten (ForgetFileChecks), and kept until then.
//!
//! Built for a million rows: a row keeps its texts in one shared pool and
//! its time and rule as numbers into tables of the distinct ones (about 30
//! bytes a row beside its texts); FileName and the caption are made when
//! shown.
class ScheduleListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PathRole = Qt::UserRole;
    static constexpr int StampRole = Qt::UserRole + 1;
    //! True on a row marked as having no file.
    static constexpr int MissingRole = Qt::UserRole + 2;
    //! The row's rule, as stored (ScheduleRule::ToText).
    static constexpr int RuleRole = Qt::UserRole + 3;
    //! On column 0: the rule's mark (ScheduleRule::Mark), empty for none.
    static constexpr int MarkRole = Qt::UserRole + 4;
    //! The text colour of a row that has no file.
    static constexpr QColor MissingColor{0xc0, 0x30, 0x20};
    //! The text colour of a paused row.
    static constexpr QColor PausedColor{0x90, 0x90, 0x90};

    using RowSink = std::function<void(const ScheduleEntry& entry, const ScheduleRule& rule)>;

    explicit ScheduleListModel(QObject* parent = nullptr);

    //! The headers "时间", "播报文件" and, with a third column, "播放规则".
    void setColumns(int count);
    void setRowIcon(const QIcon& icon);
    //! The picture of a row whose file is missing, made by make when such a
    //! row is first shown (a theme's look-up costs the start otherwise).
    void setMissingFileIcon(std::function<QIcon()> make);
    //! The day one-off rules are told against in the rule column. Views are
    //! told of the rows firstShown to lastShown (as ForgetFileChecks tells).
    void setToday(const QDate& today, int firstShown = 0, int lastShown = INT_MAX);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    [[nodiscard]] ScheduleEntry entry(int row) const;
    [[nodiscard]] const ScheduleRule& rule(int row) const;
    //! The row's time of day as its Time text reads with separator: seconds
    //! since midnight, -1 for a text that is no time (the clock never plays it).
    [[nodiscard]] int secondOfDay(int row, QChar separator) const;
    //! The row's path, without a copy of its text.
    [[nodiscard]] QStringView pathOf(int row) const;
    //! Whether the row's file is missing, looked at as for its drawing.
    [[nodiscard]] bool fileMissing(int row) const { return missing(row); }
    //! Appends a row; returns its index.
    int append(const ScheduleEntry& entry, const ScheduleRule& rule);
    //! Appends every row fill hands to append, in order, as one change.
    void appendRows(const std::function<void(const RowSink& append)>& fill);
    void setEntry(int row, const ScheduleEntry& entry);
    void setRule(int row, const ScheduleRule& rule);
    void remove(int row);
    //! Every row's file is looked at again when it is next asked for. Views
    //! are told of the rows firstShown to lastShown, the rows they show (a
    //! change of a million rows costs a view as much as a layout of them);
    //! the others are asked for afresh as they come into view.
    void forgetFileChecks(int firstShown = 0, int lastShown = INT_MAX);

private:
    //! The missing file's picture, made at its first use.
    [[nodiscard]] const QIcon& missingIcon() const;
    struct Row {
        qsizetype text{0}; //!< Stamp then Path, in m_pool
        qint32 stampLength{0};
        qint32 pathLength{0};
        qint32 time{0};
        qint32 rule{0};
    };
    enum FileCheck : quint8 { Unchecked, Present, Missing };

    [[nodiscard]] Row makeRow(const ScheduleEntry& entry, const ScheduleRule& rule);
    [[nodiscard]] qint32 ruleId(const ScheduleRule& rule);
    [[nodiscard]] QStringView stamp(const Row& row) const;
    [[nodiscard]] QStringView path(const Row& row) const;
    [[nodiscard]] bool missing(int row) const;
    //! Drops the texts no row uses once they are most of the pool.
    void compact();

    std::vector<Row> m_rows;
    QString m_pool;
    qsizetype m_unused{0};
    QStringList m_times;
    QHash<QString, qint32> m_timeIds;
    QStringList m_rules;
    std::vector<ScheduleRule> m_ruleValues; //!< m_rules read
    QHash<QString, qint32> m_ruleIds;
    //! m_times as seconds of the day for m_secondsSeparator; -1 none, -2 not read yet.
    mutable std::vector<qint32> m_seconds;
    mutable QChar m_secondsSeparator;
    mutable std::vector<quint8> m_files;
    int m_columns{2};
    QIcon m_rowIcon;
    std::function<QIcon()> m_makeMissingIcon;
    mutable std::optional<QIcon> m_missingIcon;
    QDate m_today;
};

} // namespace announcer
