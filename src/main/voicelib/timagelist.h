// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>

class QIcon;

//! The pictures of the voice list: 32 by 32 pixel images on a white
//! background, one slot per image added, addressed by index.
//!
//! Icons are shared per file type, so many slots hold the same picture. Each
//! distinct icon is rendered once and every slot of that icon refers to it,
//! so a list of 200,000 entries costs one pixmap per file type plus an
//! index per slot.
class TImageList {
public:
    static constexpr int Size = 32;

    //! Adds icon as a new image and returns its index; -1 (nothing added)
    //! for a null icon.
    int addIcon(const QIcon& icon);
    //! Adds icon as a new image even when it is null (a blank white image),
    //! and returns its index.
    int addImage(const QIcon& icon);

    [[nodiscard]] qsizetype count() const noexcept { return m_images.size(); }
    //! The image at index; a null pixmap for an index out of range.
    [[nodiscard]] QPixmap image(qsizetype index) const;
    //! True when the images at a and b share one picture.
    [[nodiscard]] bool sharesPicture(qsizetype a, qsizetype b) const;

private:
    //! The picture of icon in m_pictures, drawn on first use.
    int render(const QIcon& icon);

    //! Per slot: its picture in m_pictures.
    QList<int> m_images;
    QList<QPixmap> m_pictures;
    //! Pictures by QIcon::cacheKey(), so an icon is drawn once.
    QHash<qint64, int> m_rendered;
};
