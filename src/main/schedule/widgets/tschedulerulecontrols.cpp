// SPDX-License-Identifier: GPL-3.0-or-later
#include "tschedulerulecontrols.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace announcer {

namespace {

//! The earliest date a range's end can show: it stands for an open end.
const QDate OpenEnd(2000, 1, 1);

// An openable field takes OpenEnd as its minimum date, because QDateEdit shows its special text
// (不限) only while it holds the minimum. A field that is not openable keeps Qt's own minimum and
// shows every date as a date.
QDateEdit* makeDateEdit(QWidget* parent, const QString& name, bool openable) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(u"yyyy-MM-dd"_qs);
    if (openable) {
        edit->setMinimumDate(OpenEnd);
        edit->setSpecialValueText(u"不限"_qs);
    }
    return edit;
}

// Turns the open-end marker back into the null date a rule uses; SetRule() does the reverse when
// it fills the fields.
QDate endOf(const QDateEdit* edit) {
    return edit->date() == OpenEnd ? QDate() : edit->date();
}

} // namespace

TScheduleRuleControls::TScheduleRuleControls(QWidget* parent)
    : QGroupBox(u"播放规则"_qs, parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(4);

    m_weekly = new QRadioButton(u"每周："_qs, this);
    m_weekly->setChecked(true);
    grid->addWidget(m_weekly, 0, 0, 1, 2);
    // Two rows (一 to 四, 五 to 日): seven boxes in one row would not fit the
    // room beside the list.
    auto* days = new QGridLayout;
    days->setHorizontalSpacing(6);
    days->setVerticalSpacing(2);
    static constexpr char16_t Names[7] = {u'一', u'二', u'三', u'四', u'五', u'六', u'日'};
    for (int d = 0; d < 7; ++d) {
        auto* box = new QCheckBox(QString(QChar(Names[d])), this);
        box->setChecked(true);
        box->setAccessibleName(u"周"_qs + QChar(Names[d]));
        // Four boxes to a row: 六 has d = 5 and lands in row 1, column 1.
        days->addWidget(box, d / 4, d % 4);
        m_days[d] = box;
        // Keeps at least one day ticked. The signal comes after the box has changed, so when the
        // loop finds no ticked box, this one was the last and is ticked again. That second signal
        // carries true and returns at once.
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
    days->setColumnStretch(4, 1);
    grid->addLayout(days, 1, 0, 1, 2);

    m_range = new QCheckBox(u"只在这段日期内播放："_qs, this);
    grid->addWidget(m_range, 2, 0, 1, 2);
    auto* range = new QHBoxLayout;
    range->setSpacing(4);
    m_from = makeDateEdit(this, u"ruleFrom"_qs, true);
    m_from->setAccessibleName(u"开始日期"_qs);
    m_until = makeDateEdit(this, u"ruleUntil"_qs, true);
    m_until->setAccessibleName(u"结束日期"_qs);
    range->addWidget(m_from, 1);
    range->addWidget(new QLabel(u"至"_qs, this));
    range->addWidget(m_until, 1);
    grid->addLayout(range, 3, 0, 1, 2);
    connect(m_range, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    // The two date handlers keep the first date no later than the last by moving the other field.
    // With 10 to 16 May shown, a first date of 20 May moves the last to 20 May too. The handler
    // this sets off finds equal dates and stops. An open end is left alone, as it bounds nothing.
    connect(m_from, &QDateEdit::dateChanged, this, [this](const QDate& from) {
        if (from != OpenEnd && m_until->date() != OpenEnd && m_until->date() < from)
            m_until->setDate(from);
    });
    connect(m_until, &QDateEdit::dateChanged, this, [this](const QDate& until) {
        if (until != OpenEnd && m_from->date() != OpenEnd && m_from->date() > until)
            m_from->setDate(until);
    });

    // Shares its parent with m_weekly, so Qt lets only one of the two be checked, and listening to
    // m_weekly alone is enough to notice either choice.
    m_once = new QRadioButton(u"仅一次："_qs, this);
    grid->addWidget(m_once, 4, 0);
    m_date = makeDateEdit(this, u"ruleDate"_qs, false);
    grid->addWidget(m_date, 4, 1);

    m_paused = new QCheckBox(u"暂停（保留条目，不播放）"_qs, this);
    grid->addWidget(m_paused, 5, 0, 1, 2);

    connect(m_weekly, &QRadioButton::toggled, this, [this] { updateEnabled(); });
    updateEnabled();
}

// Reads the fields into a rule. With m_once checked only the pause and the date are filled in;
// days and range keep their defaults, whatever the disabled fields still hold.
ScheduleRule TScheduleRuleControls::Rule() const {
    ScheduleRule rule;
    rule.paused = m_paused->isChecked();
    if (m_once->isChecked()) {
        rule.date = m_date->date();
        return rule;
    }
    quint8 days = 0;
    for (int d = 0; d < 7; ++d) {
        // Bit 0 is 一 and bit 6 is 日: with 一 and 三 ticked the mask is 1 + 4 = 5.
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

void TScheduleRuleControls::SetRule(const ScheduleRule& rule) {
    const bool once = rule.date.isValid();
    (once ? m_once : m_weekly)->setChecked(true);
    if (once)
        m_date->setDate(rule.date);
    // Tick first, then untick, so the last-day guard never fires half-way.
    const quint8 days = once ? ScheduleRule::EveryDay : rule.days;
    // Going from only 一 (1) to only 二 (2), unticking 一 first would leave no day, the guard would
    // tick it again, and the boxes would end at 3.
    for (int d = 0; d < 7; ++d) {
        if ((days >> d) & 1)
            m_days[d]->setChecked(true);
    }
    for (int d = 0; d < 7; ++d) {
        if (!((days >> d) & 1))
            m_days[d]->setChecked(false);
    }
    // Without a range the date fields keep what they showed; Rule() ignores them while m_range is
    // unticked.
    const bool ranged = rule.from.isValid() || rule.until.isValid();
    m_range->setChecked(ranged);
    if (ranged) {
        // The first date first: the last one follows it where it is earlier.
        m_from->setDate(rule.from.isValid() ? rule.from : OpenEnd);
        m_until->setDate(rule.until.isValid() ? rule.until : OpenEnd);
    }
    m_paused->setChecked(rule.paused);
    updateEnabled();
}

// Offers date for a single playing and the seven days starting there as the range: 1 May gives 1
// to 7 May. The last date is opened first so that neither handler moves a field in between. Which
// kind of rule is chosen, and whether the range is ticked, stays as it was.
void TScheduleRuleControls::SetDate(const QDate& date) {
    m_date->setDate(date);
    m_until->setDate(OpenEnd);
    m_from->setDate(date);
    m_until->setDate(date.addDays(6));
}

void TScheduleRuleControls::updateEnabled() {
    const bool weekly = m_weekly->isChecked();
    for (QCheckBox* box : m_days)
        box->setEnabled(weekly);
    m_range->setEnabled(weekly);
    m_from->setEnabled(weekly && m_range->isChecked());
    m_until->setEnabled(weekly && m_range->isChecked());
    m_date->setEnabled(!weekly);
}

} // namespace announcer
