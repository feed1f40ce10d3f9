// SPDX-License-Identifier: GPL-3.0-or-later
#include "tradiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent)
    , m_group{new QButtonGroup(this)}
    , m_layout{new QGridLayout(this)} {
    m_layout->setContentsMargins(8, 2, 8, 2);
}

void TRadioGroup::setItems(const QStringList& items, int columns) {
    // Deleted buttons leave both the group and the layout by themselves. The checked item is lost
    // with them, so itemIndex() is -1 afterwards.
    qDeleteAll(m_group->buttons());
    // Rounded up: 5 items in 2 columns make 3 rows, with items 0 to 2 in the first column.
    const int rows = (int(items.size()) + columns - 1) / std::max(columns, 1);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        m_group->addButton(button, i);
        // Items fill the first column top to bottom, then the next.
        m_layout->addWidget(button, i % std::max(rows, 1), i / std::max(rows, 1));
    }
}

int TRadioGroup::itemIndex() const {
    return m_group->checkedId();
}

void TRadioGroup::setItemIndex(int index) {
    // An index without a button, such as -1, leaves the current choice as it is.
    if (auto* button = m_group->button(index))
        button->setChecked(true);
}
