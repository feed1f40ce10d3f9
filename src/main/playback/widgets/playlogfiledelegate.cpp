// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlogfiledelegate.h"

#include "playlogmodel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

namespace announcer {

// Shortens the paths of the file column before the style draws them. paint() takes the cell's text
// from initStyleOption(), measures the room the style leaves and hands both to elidedPath(). That
// tries the whole path, then a shortened folder before the whole name, then a shortened name
// alone. Rows without a file name go to the base class.
QString PlayLogFileDelegate::elidedPath(const QFontMetrics& metrics, const QString& path,
                                        qsizetype nameLength, int width) {
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    // Kept within the path, so that the folder and name cut below always add up to it.
    nameLength = std::clamp<qsizetype>(nameLength, 0, path.size());
    const QString name = path.right(nameLength);
    const int nameWidth = metrics.horizontalAdvance(name);
    if (nameLength == 0)
        return metrics.elidedText(path, Qt::ElideMiddle, width);
    if (nameWidth > width) {
        // The name alone is too wide: its extension stays.
        const qsizetype dot = name.lastIndexOf(u'.');
        // A dot in first place starts no extension: ".wav" has none, "a.b.wav" has ".wav".
        const QString extension = dot > 0 ? name.mid(dot) : QString();
        const int extensionWidth = metrics.horizontalAdvance(extension);
        // An extension may take half the width at most: 30 of 50 pixels is too much (60 > 50).
        if (extension.isEmpty() || extensionWidth * 2 > width)
            return metrics.elidedText(name, Qt::ElideMiddle, width);
        return metrics.elidedText(name.left(dot), Qt::ElideRight, width - extensionWidth) +
               extension;
    }
    // The folder gets what the name leaves: 200 pixels less a name of 120 gives it 80.
    return metrics.elidedText(path.left(path.size() - nameLength), Qt::ElideLeft,
                              width - nameWidth) +
           name;
}

void PlayLogFileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QString name = index.data(PlayLogModel::FileNameRole).toString();
    if (name.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The room the style leaves for the text inside the cell.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int width =
        style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).width() - 2 * margin;
    item.text = elidedPath(item.fontMetrics, item.text, name.size(), width);
    // Drawn by the style directly: the base class's paint() would run initStyleOption() again and
    // bring the full path back.
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}

} // namespace announcer
