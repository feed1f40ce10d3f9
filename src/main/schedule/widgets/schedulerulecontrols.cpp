// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedulerulecontrols.h"

#include "scheduletexts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace announcer {

namespace {

//! The earliest date a range's end can show: it stands for an open end.
const QDate OpenEnd(2000, 1, 1);

// Builds the fields for one ScheduleRule and converts both ways: setRule() spreads a rule over the
// controls and rule() reads it back. The two radio buttons decide whether the days and range or
// the single date count, and updateEnabled() disables the other side. Handlers keep the fields
// consistent during typing and loading alike, so the order in which setRule() sets them matters.
// The chime box may show a setting that covers all entries, so the entry's own choice is held in
// m_entryChime and showChime() works out the box from it.
QDateEdit* makeDateEdit(QWidget* parent, const QString& name, bool openable) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(u"yyyy-MM-dd"_qs);
    // Qt shows the special text when a field is at its minimum, so the minimum date doubles as the
    // open end and cannot be picked as a real one.
    if (openable) {
        edit->setMinimumDate(OpenEnd);
        edit->setSpecialValueText(
            QCoreApplication::translate("announcer::ScheduleRuleControls", "不限"));
    }
    return edit;
}

// Turns the open-end date back into the null date that a rule uses; setRule() does the reverse.
QDate endOf(const QDateEdit* edit) {
    return edit->date() == OpenEnd ? QDate() : edit->date();
}

} // namespace

ScheduleRuleControls::ScheduleRuleControls(QWidget* parent)
    : QGroupBox(tr("播放规则"), parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(4);

    m_weekly = new QRadioButton(tr("每周："), this);
    m_weekly->setChecked(true);
    // Two rows of days (一 to 四, 五 to 日) beside 每周: seven boxes in one
    // row would not fit the room beside the list.
    auto* days = new QGridLayout;
    days->addWidget(m_weekly, 0, 0);
    days->setHorizontalSpacing(6);
    days->setVerticalSpacing(2);
    for (int d = 0; d < 7; ++d) {
        auto* box = new QCheckBox(ScheduleTexts::dayName(d + 1), this);
        box->setChecked(true);
        box->setAccessibleName(ScheduleTexts::weekday(d + 1));
        // Column 0 is left to the radio button. Saturday, d = 5, lands in row 1, column 2.
        days->addWidget(box, d / 4, d % 4 + 1);
        m_days[d] = box;
        // The box is already unticked when this runs, so if the scan finds no ticked box, this was
        // the last one. Ticking it again re-enters the handler with on true, which returns at
        // once. The scan reads every pointer in m_days, so no box may be unticked before the loop
        // has filled the array.
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
            if (on)
                return;
            for (QCheckBox* other : m_days) {
                if (other->isChecked())
                    return;
            }
            box->setChecked(true);
        });
    }
    days->setColumnStretch(5, 1);
    grid->addLayout(days, 1, 0, 1, 2);

    m_range = new QCheckBox(tr("只在这段日期内播放："), this);
    grid->addWidget(m_range, 2, 0, 1, 2);
    auto* range = new QHBoxLayout;
    range->setSpacing(4);
    m_from = makeDateEdit(this, u"ruleFrom"_qs, true);
    m_from->setAccessibleName(tr("开始日期"));
    m_until = makeDateEdit(this, u"ruleUntil"_qs, true);
    m_until->setAccessibleName(tr("结束日期"));
    range->addWidget(m_from, 1);
    range->addWidget(new QLabel(tr("至"), this));
    range->addWidget(m_until, 1);
    grid->addLayout(range, 3, 0, 1, 2);
    connect(m_range, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    connect(m_from, &QDateEdit::dateChanged, this, [this](const QDate& from) {
        if (from != OpenEnd && m_until->date() != OpenEnd && m_until->date() < from)
            m_until->setDate(from);
    });
    connect(m_until, &QDateEdit::dateChanged, this, [this](const QDate& until) {
        if (until != OpenEnd && m_from->date() != OpenEnd && m_from->date() > until)
            m_from->setDate(until);
    });

    m_once = new QRadioButton(tr("仅一次："), this);
    grid->addWidget(m_once, 4, 0);
    m_date = makeDateEdit(this, u"ruleDate"_qs, false);
    grid->addWidget(m_date, 4, 1);

    m_paused = new QCheckBox(tr("暂停（保留条目，不播放）"), this);
    grid->addWidget(m_paused, 5, 0, 1, 2);

    // How it plays: the chime first, how many times, and whether it waits
    // for what plays.
    auto* how = new QHBoxLayout;
    how->setSpacing(4);
    m_chime = new QCheckBox(tr("先放提示音"), this);
    how->addWidget(m_chime);
    how->addStretch(1);
    auto* timesLabel = new QLabel(tr("播放"), this);
    how->addWidget(timesLabel);
    m_times = new QSpinBox(this);
    m_times->setObjectName(u"ruleTimes"_qs);
    m_times->setRange(1, ScheduleRule::MaxTimes);
    m_times->setSuffix(tr(" 遍"));
    m_times->setAccessibleName(tr("播放遍数"));
    // Room for "10 遍" beside the arrows, which the style's hint leaves short.
    m_times->setMinimumWidth(m_times->fontMetrics().horizontalAdvance(tr("10 遍")) + 32);
    timesLabel->setBuddy(m_times);
    how->addWidget(m_times);
    grid->addLayout(how, 6, 0, 1, 2);
    m_queue = new QCheckBox(tr("依次播放（不打断正在播放的）"), this);
    m_queue->setToolTip(tr("到时间时若正在播放别的语音，等它播完再播放这一条，而不是打断它。"));
    grid->addWidget(m_queue, 7, 0, 1, 2);
    // Only a change made while the box is enabled is the entry's own choice; a disabled box may be
    // showing the setting for all entries.
    connect(m_chime, &QCheckBox::toggled, this, [this](bool on) {
        if (m_chime->isEnabled())
            m_entryChime = on;
    });
    setChimeChoice(false, false);

    // Both radio buttons are children of this group box, so Qt makes them exclusive, and a switch
    // either way toggles m_weekly. One connection covers both.
    connect(m_weekly, &QRadioButton::toggled, this, [this] { updateEnabled(); });
    updateEnabled();
}

ScheduleRule ScheduleRuleControls::rule() const {
    ScheduleRule rule;
    rule.paused = m_paused->isChecked();
    rule.chime = m_entryChime;
    rule.queue = m_queue->isChecked();
    rule.times = m_times->value();
    // A one-off rule returns here, so ticked days and range dates still in the fields do not get
    // into it.
    if (m_once->isChecked()) {
        rule.date = m_date->date();
        return rule;
    }
    quint8 days = 0;
    for (int d = 0; d < 7; ++d) {
        // Bit 0 is Monday: Monday and Wednesday ticked give 1 | 4 = 5.
        if (m_days[d]->isChecked())
            days |= quint8(1u << d);
    }
    rule.days = days != 0 ? days : ScheduleRule::EveryDay;
    if (m_range->isChecked()) {
        rule.from = endOf(m_from);
        rule.until = endOf(m_until);
    }
    return rule;
}

// A valid date marks a one-off rule. Such a rule ticks all seven days, so switching to weekly
// afterwards starts from every day.
void ScheduleRuleControls::setRule(const ScheduleRule& rule) {
    const bool once = rule.date.isValid();
    (once ? m_once : m_weekly)->setChecked(true);
    if (once)
        m_date->setDate(rule.date);
    // Tick first, then untick, so the last-day guard never fires half-way.
    const quint8 days = once ? ScheduleRule::EveryDay : rule.days;
    for (int d = 0; d < 7; ++d) {
        if ((days >> d) & 1)
            m_days[d]->setChecked(true);
    }
    // Going from Monday only to Tuesday only, clearing Monday first would make the guard tick it
    // again and leave both days ticked.
    for (int d = 0; d < 7; ++d) {
        if (!((days >> d) & 1))
            m_days[d]->setChecked(false);
    }
    const bool ranged = rule.from.isValid() || rule.until.isValid();
    m_range->setChecked(ranged);
    if (ranged) {
        // The first date first: the last one follows it where it is earlier.
        m_from->setDate(rule.from.isValid() ? rule.from : OpenEnd);
        m_until->setDate(rule.until.isValid() ? rule.until : OpenEnd);
    }
    m_paused->setChecked(rule.paused);
    // Set directly and not through the box, whose handler ignores changes while it is disabled.
    m_entryChime = rule.chime;
    showChime();
    m_queue->setChecked(rule.queue);
    // The spin box limits the value to 1 to MaxTimes, so a rule outside that range reads back
    // changed.
    m_times->setValue(rule.times);
    updateEnabled();
}

void ScheduleRuleControls::setChimeChoice(bool available, bool forAll) {
    m_chimeAvailable = available;
    m_chimeForAll = available && forAll;
    showChime();
}

void ScheduleRuleControls::showChime() {
    // While the chime plays before every entry, or none is chosen, the box
    // shows that and keeps the entry's own choice aside.
    const QSignalBlocker quiet(m_chime);
    m_chime->setEnabled(m_chimeAvailable && !m_chimeForAll);
    // With the chime set for all entries the box is ticked even when m_entryChime is false; once
    // that setting ends, the box returns to the entry's own value.
    m_chime->setChecked(m_chimeForAll || m_entryChime);
    m_chime->setToolTip(!m_chimeAvailable
                            ? tr("提示音没有打开：在“更多”菜单的“提示音…”里选择提示音文件。")
                        : m_chimeForAll ? tr("提示音设置为在每个定时条目前播放。")
                                        : tr("播放这一条之前先播放提示音。"));
}

void ScheduleRuleControls::setDate(const QDate& date) {
    m_date->setDate(date);
    // With the last date open, the first can move without pushing it. The 6th then gives a range
    // to the 12th, seven days counting both ends.
    m_until->setDate(OpenEnd);
    m_from->setDate(date);
    m_until->setDate(date.addDays(6));
}

// The range dates need both the weekly button and the range box. Pause, chime, times and queue
// apply to either kind of rule and are left alone.
void ScheduleRuleControls::updateEnabled() {
    const bool weekly = m_weekly->isChecked();
    for (QCheckBox* box : m_days)
        box->setEnabled(weekly);
    m_range->setEnabled(weekly);
    m_from->setEnabled(weekly && m_range->isChecked());
    m_until->setEnabled(weekly && m_range->isChecked());
    m_date->setEnabled(!weekly);
}

} // namespace announcer
