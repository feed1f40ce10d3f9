#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>

class QIcon;

//! The pictures of the voice list: 32 by 32 pixel images on a white
//! background, one slot per image added, addressed by index.
//!
//! Icons are shared per file type, so many slots hold the same picture. Each
//! distinct icon is rendered once; further slots of that icon are implicitly
//! shared copies of the same pixmap, so a list of 100,000 entries costs one
//! pixmap per file type plus one small handle per slot.
class TImageList {
public:
    static constexpr int Size = 32;

    //! Adds icon as a new image and returns its index; -1 (nothing added)
    //! for a null icon.
    int AddIcon(const QIcon& icon);
    //! Adds icon as a new image even when it is null (a blank white image),
    //! and returns its index.
    int AddImage(const QIcon& icon);

    [[nodiscard]] qsizetype Count() const noexcept { return m_images.size(); }
    //! The image at index; a null pixmap for an index out of range.
    [[nodiscard]] QPixmap Image(qsizetype index) const;
    //! True when the images at a and b share one picture.
    [[nodiscard]] bool SharesPicture(qsizetype a, qsizetype b) const;

private:
    QPixmap render(const QIcon& icon);

    QList<QPixmap> m_images;
    //! Rendered pictures by QIcon::cacheKey(), so an icon is drawn once.
    QHash<qint64, QPixmap> m_rendered;
};
