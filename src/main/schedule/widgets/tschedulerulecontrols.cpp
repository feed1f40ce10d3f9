// SPDX-License-Identifier: GPL-3.0-or-later
#include "tschedulerulecontrols.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QRadioButton>

namespace announcer {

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
        days->addWidget(box, d / 4, d % 4);
        m_days[d] = box;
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

    m_once = new QRadioButton(u"仅一次："_qs, this);
    grid->addWidget(m_once, 2, 0);
    m_date = new QDateEdit(this);
    m_date->setObjectName(u"ruleDate"_qs);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_qs);
    grid->addWidget(m_date, 2, 1);

    m_paused = new QCheckBox(u"暂停（保留条目，不播放）"_qs, this);
    grid->addWidget(m_paused, 3, 0, 1, 2);

    connect(m_weekly, &QRadioButton::toggled, this, [this] { updateEnabled(); });
    updateEnabled();
}

ScheduleRule TScheduleRuleControls::Rule() const {
    ScheduleRule rule;
    rule.paused = m_paused->isChecked();
    if (m_once->isChecked()) {
        rule.date = m_date->date();
        return rule;
    }
    quint8 days = 0;
    for (int d = 0; d < 7; ++d) {
        if (m_days[d]->isChecked())
            days |= quint8(1u << d);
    }
    rule.days = days != 0 ? days : ScheduleRule::EveryDay;
    return rule;
}

void TScheduleRuleControls::SetRule(const ScheduleRule& rule) {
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
    for (int d = 0; d < 7; ++d) {
        if (!((days >> d) & 1))
            m_days[d]->setChecked(false);
    }
    m_paused->setChecked(rule.paused);
    updateEnabled();
}

void TScheduleRuleControls::SetDate(const QDate& date) {
    m_date->setDate(date);
}

void TScheduleRuleControls::updateEnabled() {
    const bool weekly = m_weekly->isChecked();
    for (QCheckBox* box : m_days)
        box->setEnabled(weekly);
    m_date->setEnabled(!weekly);
}

} // namespace announcer
