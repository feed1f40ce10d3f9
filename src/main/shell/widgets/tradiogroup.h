// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

//! A titled group of radio buttons laid out in columns; ItemIndex is the
//! checked item, -1 when none.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items, int columns);
    [[nodiscard]] int itemIndex() const;
    void setItemIndex(int index);

private:
    QButtonGroup* m_group{};
    QGridLayout* m_layout{};
};
