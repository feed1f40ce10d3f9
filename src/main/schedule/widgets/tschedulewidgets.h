#pragma once

#include "ischeduleview.h"

#include <QColor>
#include <QIcon>

class QAbstractButton;
class QDateTimeEdit;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace announcer {

class TScheduleRuleControls;

//! The schedule editor's controls over the window's widgets. A row of the
//! list shows Time in column 0 and FileName in column 1, with the row icon;
//! Path and Stamp travel with the row unseen, in item data roles of column 0,
//! and so does the row's rule; a list with a third column shows the rule's
//! caption there. Without rule controls the editor's fields hold the default rule.
//!
//! A row whose Path names no file (so the clock will play nothing for it) is
//! drawn in MissingColor with a warning icon before its file name.
//!
//! Every row added, changed or removed leaves a debug line in the schedule's
//! log ("Row added: TIME STAMP PATH", "Row changed: TIME STAMP to TIME STAMP
//! PATH", "Row removed: TIME STAMP"): what the list shows, in the window's own
//! words, for whoever watches the program from outside.
class TScheduleWidgets final : public IScheduleView {
public:
    static constexpr int PathRole = Qt::UserRole;
    static constexpr int StampRole = Qt::UserRole + 1;
    //! True on a row marked as having no file.
    static constexpr int MissingRole = Qt::UserRole + 2;
    //! The text colour of a row that has no file.
    static constexpr QColor MissingColor{0xc0, 0x30, 0x20};
    //! The row's rule, as stored (ScheduleRule::ToText).
    static constexpr int RuleRole = Qt::UserRole + 3;

    TScheduleWidgets(QTreeWidget* list, QDateTimeEdit* picker, QLineEdit* pathEdit,
                     QAbstractButton* save, QAbstractButton* remove, QIcon rowIcon,
                     TScheduleRuleControls* ruleControls = nullptr);

    //! Makes list the schedule list: two columns "时间" (120 pixels) and
    //! "播报文件" (220 pixels) with grid lines, whole rows selected one at a
    //! time, no sorting, no editing, 20 by 20 pixel row icons.
    static void SetUpList(QTreeWidget& list);
    //! Adds the third column "播放规则" (90 pixels) after the two of SetUpList;
    //! the list scrolls sideways to show it.
    static void AddRuleColumn(QTreeWidget& list);

    [[nodiscard]] static ScheduleEntry Entry(const QTreeWidgetItem& item);
    //! Sets the row's texts and marks it when its file is missing.
    static void SetEntry(QTreeWidgetItem& item, const ScheduleEntry& entry);
    //! Marks the row, or clears its mark, by whether its file exists now.
    static void MarkFile(QTreeWidgetItem& item);
    //! MarkFile on every row: files come and go while the program runs.
    static void MarkFiles(QTreeWidget& list);

    [[nodiscard]] int SelectedRow() const override;
    [[nodiscard]] ScheduleEntry Row(int index) const override;
    void SetRow(int index, const ScheduleEntry& entry) override;
    int AppendRow(const ScheduleEntry& entry) override;
    void RemoveRow(int index) override;
    void SelectRow(int index) override;
    [[nodiscard]] QTime PickerTime() const override;
    void SetPickerTime(const QTime& time) override;
    [[nodiscard]] QString PathText() const override;
    void SetPathText(const QString& text) override;
    void SetEntryActionsEnabled(bool enabled) override;
    [[nodiscard]] ScheduleRule RowRule(int index) const override;
    void SetRowRule(int index, const ScheduleRule& rule, const QDate& today) override;
    [[nodiscard]] ScheduleRule FieldsRule() const override;
    void SetFieldsRule(const ScheduleRule& rule) override;

    //! Writes each row's rule caption afresh for today (a one-off date passes at midnight).
    static void RefreshRuleCaptions(QTreeWidget& list, const QDate& today);

private:
    QTreeWidget* m_list{};
    QDateTimeEdit* m_picker{};
    QLineEdit* m_pathEdit{};
    QAbstractButton* m_save{};
    QAbstractButton* m_remove{};
    QIcon m_rowIcon;
    TScheduleRuleControls* m_ruleControls{};
};

} // namespace announcer
