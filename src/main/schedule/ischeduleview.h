// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduleentry.h"
#include "schedulerule.h"

#include <QDate>
#include <QTime>

#include <functional>

namespace announcer {

//! The controls of the schedule editor as the editor's logic sees them: the
//! schedule list with its one selectable row, the time picker, the path edit
//! and the enabled state shared by save and delete. The window implements it
//! over its widgets (ScheduleWidgets); tests may use a plain model.
//! Row indexes run from 0 to the row count minus one, in list order.
class IScheduleView {
public:
    virtual ~IScheduleView() = default;

    [[nodiscard]] virtual int rowCount() const = 0;
    //! The selected row, -1 when no row is selected.
    [[nodiscard]] virtual int selectedRow() const = 0;
    [[nodiscard]] virtual ScheduleEntry row(int index) const = 0;
    //! Replaces the texts of a row; it keeps its place and its selection.
    virtual void setRow(int index, const ScheduleEntry& entry) = 0;
    //! Appends a row at the end of the list; returns its index.
    virtual int appendRow(const ScheduleEntry& entry) = 0;
    using RowSink = std::function<void(const ScheduleEntry& entry, const ScheduleRule& rule)>;
    //! Appends, as one change of the list, every row that fill hands to
    //! append, in order, each with its rule (the start-up's rows: a million
    //! of them are one change, not a million); today decides how one-off
    //! dates read.
    virtual void appendRows(const std::function<void(const RowSink& append)>& fill,
                            const QDate& today) = 0;
    //! Removes a row; afterwards no row is selected.
    virtual void removeRow(int index) = 0;
    //! Selects the row alone; the previous selection goes. The list scrolls
    //! to it unless scroll is false.
    virtual void selectRow(int index, bool scroll = true) = 0;

    //! The time of day the picker shows. Throws EConvertError naming the
    //! text when the picker shows text that is no time: nothing is added or
    //! saved then.
    [[nodiscard]] virtual QTime pickerTime() const = 0;
    //! Sets the picker's time of day; its date part stays.
    virtual void setPickerTime(const QTime& time) = 0;
    [[nodiscard]] virtual QString pathText() const = 0;
    virtual void setPathText(const QString& text) = 0;
    //! Enables or disables save and delete together.
    virtual void setEntryActionsEnabled(bool enabled) = 0;

    //! The rule a row carries (shown in its third column where the list has
    //! one); the default rule for a row that was never given one.
    [[nodiscard]] virtual ScheduleRule rowRule(int index) const = 0;
    //! Gives a row its rule; today decides how a one-off date reads.
    virtual void setRowRule(int index, const ScheduleRule& rule, const QDate& today) = 0;
    //! The rule the rule controls hold; the default rule where there are none.
    [[nodiscard]] virtual ScheduleRule fieldsRule() const = 0;
    virtual void setFieldsRule(const ScheduleRule& rule) = 0;
};

} // namespace announcer
