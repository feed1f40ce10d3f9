// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exceptiondays.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace announcer {

class ExceptionDayFile;

//! The schedule's exception days ("休息日与调休"): a list of the days with
//! how each plays, and fields to add a day or a run of days (closed, or
//! played as a day of the week) with a note, or to remove the selected one.
//! Every change goes to the file at once, as the schedule editor's do; an
//! error leaves the error guard's box and the list as the file has it.
class ExceptionDaysDialog final : public QDialog {
    Q_OBJECT
public:
    //! file outlives the dialog; today is the first date offered.
    ExceptionDaysDialog(ExceptionDayFile& file, const QDate& today, QWidget* parent = nullptr);

    //! Shows the file's days afresh (another program or desk may change it).
    void reload();

    //! The controls, for tests.
    [[nodiscard]] QTreeWidget* list() const { return m_list; }
    [[nodiscard]] QDateEdit* firstEdit() const { return m_first; }
    [[nodiscard]] QDateEdit* lastEdit() const { return m_last; }
    [[nodiscard]] QComboBox* kindBox() const { return m_kind; }
    [[nodiscard]] QLineEdit* noteEdit() const { return m_note; }
    [[nodiscard]] QPushButton* addButton() const { return m_add; }
    [[nodiscard]] QPushButton* removeButton() const { return m_remove; }

    //! Adds the fields' day (replacing one of the same dates).
    void add();
    //! Removes the selected day; nothing without one.
    void remove();

Q_SIGNALS:
    //! The file was changed from here.
    void changed();

private:
    void showDays(const ExceptionDays& days);

    ExceptionDayFile& m_file;
    QDate m_today;
    ExceptionDays m_days;
    QTreeWidget* m_list{};
    QDateEdit* m_first{};
    QDateEdit* m_last{};
    QComboBox* m_kind{};
    QLineEdit* m_note{};
    QPushButton* m_add{};
    QPushButton* m_remove{};
};

} // namespace announcer
