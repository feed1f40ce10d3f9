// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHeaderView>

namespace announcer {

//! A list's column header that measures its sections in the font it draws
//! them in. Qt's header measures every section in the bold face of its font,
//! so that a highlighted section would still fit; this header never
//! highlights, and the bold face of a CJK font is a second font file to open
//! and read before the window can first be drawn.
class ListHeaderView final : public QHeaderView {
    Q_OBJECT
public:
    explicit ListHeaderView(QWidget* parent = nullptr);

protected:
    [[nodiscard]] QSize sectionSizeFromContents(int logicalIndex) const override;
};

} // namespace announcer
