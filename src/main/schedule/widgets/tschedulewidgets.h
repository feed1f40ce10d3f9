#pragma once

#include "ischeduleview.h"

#include <QIcon>

class QAbstractButton;
class QDateTimeEdit;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace announcer {

//! The schedule editor's controls over the window's widgets. A row of the
//! list shows Time in column 0 and FileName in column 1, with the row icon;
//! Path and Stamp travel with the row unseen, in item data roles of column 0.
class TScheduleWidgets final : public IScheduleView {
public:
    static constexpr int PathRole = Qt::UserRole;
    static constexpr int StampRole = Qt::UserRole + 1;

    TScheduleWidgets(QTreeWidget* list, QDateTimeEdit* picker, QLineEdit* pathEdit,
                     QAbstractButton* save, QAbstractButton* remove, QIcon rowIcon);

    //! Makes list the schedule list: two columns "时间" (120 pixels) and
    //! "播报文件" (220 pixels) with grid lines, whole rows selected one at a
    //! time, no sorting, no editing, 20 by 20 pixel row icons.
    static void SetUpList(QTreeWidget& list);

    [[nodiscard]] static ScheduleEntry Entry(const QTreeWidgetItem& item);
    static void SetEntry(QTreeWidgetItem& item, const ScheduleEntry& entry);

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

private:
    QTreeWidget* m_list{};
    QDateTimeEdit* m_picker{};
    QLineEdit* m_pathEdit{};
    QAbstractButton* m_save{};
    QAbstractButton* m_remove{};
    QIcon m_rowIcon;
};

} // namespace announcer
