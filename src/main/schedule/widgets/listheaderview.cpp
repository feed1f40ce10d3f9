// SPDX-License-Identifier: GPL-3.0-or-later
#include "listheaderview.h"

#include <QAbstractItemModel>
#include <QStyleOptionHeader>

namespace announcer {

// Measures each section from the model's header data: a size hint from the model is final,
// otherwise the text, font and icon go into a style option that the style sizes. Highlighting is
// turned off because the width is taken in the plain font, and a section drawn bold could outgrow
// it.
ListHeaderView::ListHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    setHighlightSections(false);
}

QSize ListHeaderView::sectionSizeFromContents(int logicalIndex) const {
    const QAbstractItemModel* headers = model();
    if (!headers)
        return {};
    // The style may still change the font, so it must be applied before anything is measured.
    ensurePolished();
    const QVariant size = headers->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
    if (size.isValid())
        return size.toSize();

    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    const QVariant font = headers->headerData(logicalIndex, orientation(), Qt::FontRole);
    option.fontMetrics =
        QFontMetrics(font.canConvert<QFont>() ? font.value<QFont>() : this->font());
    option.text = headers->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QVariant decoration =
        headers->headerData(logicalIndex, orientation(), Qt::DecorationRole);
    option.icon = decoration.value<QIcon>();
    if (option.icon.isNull())
        option.icon = decoration.value<QPixmap>();
    // Room for the arrow goes to whichever section is measured, sorted or not, so the arrow can
    // move between columns without cutting off a caption.
    if (isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

} // namespace announcer
