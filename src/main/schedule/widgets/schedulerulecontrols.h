// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "schedulerule.h"

#include <QGroupBox>

#include <array>

class QCheckBox;
class QDateEdit;
class QRadioButton;
class QSpinBox;

namespace announcer {

//! The schedule editor's rule controls ("播放规则"): the days of the week an
//! entry plays on, optionally only between two dates, or the one date it
//! plays on, and a switch that pauses it. Like the time picker they are
//! fields: a click on a row loads them, save and add read them. At least one
//! day stays ticked: unticking the last one ticks it again. A range's end
//! shown as "不限" is open; a last date before the first moves with it.
//! Below them, how the entry plays: the chime first (先放提示音), how many
//! times (播放 N 遍), and 依次播放 (waits for what plays instead of cutting it).
class ScheduleRuleControls final : public QGroupBox {
    Q_OBJECT
public:
    explicit ScheduleRuleControls(QWidget* parent = nullptr);

    [[nodiscard]] ScheduleRule rule() const;
    //! Shows rule; a repeating rule leaves the date as it was.
    void setRule(const ScheduleRule& rule);
    //! Whether a chime is chosen and on, and whether it plays before every
    //! entry: the chime box then shows so and cannot be changed; the entry's
    //! own choice is kept for when it can.
    void setChimeChoice(bool available, bool forAll);
    //! The date a one-off entry is offered for, and the first day (to a week
    //! later) a range is offered for.
    void setDate(const QDate& date);

    //! The controls, for tests and the window's tab order.
    [[nodiscard]] QRadioButton* onceButton() const { return m_once; }
    //! Monday first.
    [[nodiscard]] QCheckBox* dayBox(int dayOfWeek) const { return m_days.at(dayOfWeek - 1); }
    [[nodiscard]] QCheckBox* rangeBox() const { return m_range; }
    [[nodiscard]] QDateEdit* fromEdit() const { return m_from; }
    [[nodiscard]] QDateEdit* untilEdit() const { return m_until; }
    [[nodiscard]] QCheckBox* pausedBox() const { return m_paused; }
    [[nodiscard]] QCheckBox* chimeBox() const { return m_chime; }
    [[nodiscard]] QSpinBox* timesBox() const { return m_times; }
    [[nodiscard]] QCheckBox* queueBox() const { return m_queue; }

private:
    void updateEnabled();
    void showChime();

    QRadioButton* m_weekly{};
    QRadioButton* m_once{};
    std::array<QCheckBox*, 7> m_days{};
    QDateEdit* m_date{};
    QCheckBox* m_range{};
    QDateEdit* m_from{};
    QDateEdit* m_until{};
    QCheckBox* m_paused{};
    QCheckBox* m_chime{};
    QSpinBox* m_times{};
    QCheckBox* m_queue{};
    bool m_entryChime{false};
    bool m_chimeAvailable{false};
    bool m_chimeForAll{false};
};

} // namespace announcer
