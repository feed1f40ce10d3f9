// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

class QFontMetrics;

namespace announcer {

//! Draws the play log's file column so that a file's name shows whole: a
//! path too long for the column loses the start of its folder ("…/voice/
//! 欢迎光临.wav"); only a name wider than the column alone is shortened, in
//! its middle. What speech said (no name, PlayLogModel::FileNameRole empty)
//! is shortened at its end as usual.
class PlayLogFileDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    //! path shortened to width pixels keeping its last nameLength
    //! characters (the name) whole where they fit.
    [[nodiscard]] static QString elidedPath(const QFontMetrics& metrics, const QString& path,
                                            qsizetype nameLength, int width);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace announcer
