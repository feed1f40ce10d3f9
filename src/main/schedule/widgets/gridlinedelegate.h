// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace announcer {

//! Draws each cell as the style does, selection included, then a grid line
//! along its right and bottom edges in the palette's mid colour. A style
//! sheet rule for the items would give the grid lines too, but it takes the
//! drawing of the selection over from the style and leaves the selected row
//! white on near white. A first column's rule mark (ScheduleListModel::MarkRole)
//! is drawn framed at its right end.
class GridLineDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace announcer
