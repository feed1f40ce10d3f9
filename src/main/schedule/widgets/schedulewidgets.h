// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ischeduleview.h"

#include <QIcon>

class QAbstractButton;
class QDateTimeEdit;
class QLineEdit;
class QTreeView;

namespace announcer {

class ScheduleListModel;
class ScheduleRuleControls;

//! The schedule editor's controls over the window's widgets. The list is a
//! view of a ScheduleListModel (made by SetUpList), which holds the rows:
//! Time and FileName shown, Path, Stamp and the rule carried unseen; a list
//! with a third column shows the rule's caption there. Without rule
//! controls the editor's fields hold the default rule.
//!
//! Every row added, changed or removed leaves a debug line in the schedule's
//! log ("Row added: TIME STAMP PATH", "Row changed: TIME STAMP to TIME STAMP
//! PATH", "Row removed: TIME STAMP"): what the list shows, in the window's own
//! words, for whoever watches the program from outside.
class ScheduleWidgets final : public IScheduleView {
public:
    ScheduleWidgets(QTreeView* list, QDateTimeEdit* picker, QLineEdit* pathEdit,
                    QAbstractButton* save, QAbstractButton* remove, QIcon rowIcon,
                    ScheduleRuleControls* ruleControls = nullptr);

    //! Makes list the schedule list over a model of its own: two columns
    //! "时间" (120 pixels) and "播报文件" (220 pixels) with grid lines, whole
    //! rows selected one at a time, no sorting, no editing, 20 by 20 pixel
    //! row icons, rows of one height.
    static void setUpList(QTreeView& list);
    //! Adds the third column "播放规则" (90 pixels) after the two of SetUpList;
    //! the list scrolls sideways to show it.
    static void addRuleColumn(QTreeView& list);
    //! The rows of a list SetUpList made.
    [[nodiscard]] static ScheduleListModel& model(const QTreeView& list);
    //! Looks at every row's file again as it is shown: files come and go
    //! while the program runs.
    static void markFiles(QTreeView& list);
    //! Writes each row's rule caption afresh for today (a one-off date passes at midnight).
    static void refreshRuleCaptions(QTreeView& list, const QDate& today);

    [[nodiscard]] int rowCount() const override;
    [[nodiscard]] int selectedRow() const override;
    [[nodiscard]] ScheduleEntry row(int index) const override;
    void setRow(int index, const ScheduleEntry& entry) override;
    int appendRow(const ScheduleEntry& entry) override;
    void appendRows(const std::function<void(const RowSink& append)>& fill,
                    const QDate& today) override;
    void removeRow(int index) override;
    void selectRow(int index, bool scroll = true) override;
    [[nodiscard]] QTime pickerTime() const override;
    void setPickerTime(const QTime& time) override;
    [[nodiscard]] QString pathText() const override;
    void setPathText(const QString& text) override;
    void setEntryActionsEnabled(bool enabled) override;
    [[nodiscard]] ScheduleRule rowRule(int index) const override;
    void setRowRule(int index, const ScheduleRule& rule, const QDate& today) override;
    [[nodiscard]] ScheduleRule fieldsRule() const override;
    void setFieldsRule(const ScheduleRule& rule) override;

private:
    QTreeView* m_list{};
    ScheduleListModel* m_model{};
    QDateTimeEdit* m_picker{};
    QLineEdit* m_pathEdit{};
    QAbstractButton* m_save{};
    QAbstractButton* m_remove{};
    ScheduleRuleControls* m_ruleControls{};
};

} // namespace announcer
