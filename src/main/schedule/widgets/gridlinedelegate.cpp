// SPDX-License-Identifier: GPL-3.0-or-later
#include "gridlinedelegate.h"

#include <algorithm>

#include "schedulelistmodel.h"

#include <QPainter>

namespace announcer {

// Paints a cell in layers: the base delegate's drawing first, then in column 0 the model's mark in
// a rounded frame, and last the grid lines, so that nothing drawn earlier covers them. The painter
// is shared between cells, so the pen, font and antialiasing set here are undone by the save and
// restore around the additions.
void GridLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    const QString mark =
        index.column() == 0 ? index.data(ScheduleListModel::MarkRole).toString() : QString();
    if (!mark.isEmpty()) {
        // A small framed mark at the cell's right end, in the row's text colour.
        const QFontMetrics metrics(option.font);
        const int width = metrics.horizontalAdvance(mark) + 6;
        // Capped at 2 pixels less than the row: a 20-pixel row with a 24-pixel font gives min(18,
        // 26) = 18, starting 1 pixel down.
        const int height = std::min(option.rect.height() - 2, metrics.height() + 2);
        // With right() at 99 and a width of 20 the box covers x 76 to 95, clear of the grid line
        // at 99.
        const QRect box(option.rect.right() - 3 - width,
                        option.rect.top() + (option.rect.height() - height) / 2, width, height);
        const bool selected = option.state & QStyle::State_Selected;
        const QVariant foreground = index.data(Qt::ForegroundRole);
        const QColor colour = selected ? option.palette.color(QPalette::HighlightedText)
                              : foreground.canConvert<QColor>()
                                  ? foreground.value<QColor>()
                                  : option.palette.color(QPalette::Text);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(colour);
        painter->setFont(option.font);
        // The half-pixel inset puts the one-pixel pen on pixel centres, which keeps the
        // antialiased frame crisp.
        painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter->drawText(box, Qt::AlignCenter, mark);
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
    painter->setPen(option.palette.color(QPalette::Mid));
    const QRect r = option.rect;
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}

} // namespace announcer
