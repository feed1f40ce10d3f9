// SPDX-License-Identifier: GPL-3.0-or-later
#include "timagelist.h"

#include <QIcon>
#include <QPainter>

// Images are stored in two levels: a slot holds an index into m_pictures, and render() gives icons
// with equal cache keys the same index, so adding one icon twice makes two slots but one picture.
int TImageList::addIcon(const QIcon& icon) {
    if (icon.isNull())
        return -1;
    return addImage(icon);
}

int TImageList::addImage(const QIcon& icon) {
    m_images.append(render(icon));
    return int(m_images.size() - 1);
}

QPixmap TImageList::image(qsizetype index) const {
    if (index < 0 || index >= m_images.size())
        return {};
    return m_pictures[m_images[index]];
}

bool TImageList::sharesPicture(qsizetype a, qsizetype b) const {
    // Compares picture indices, not pixels: icons with different cache keys differ even if they
    // look alike.
    return a >= 0 && b >= 0 && a < m_images.size() && b < m_images.size() &&
           m_images[a] == m_images[b];
}

int TImageList::render(const QIcon& icon) {
    const qint64 key = icon.cacheKey();
    if (const auto it = m_rendered.constFind(key); it != m_rendered.cend())
        return *it;
    // No mask: the icon is drawn over white, fitted into the square.
    QPixmap picture(Size, Size);
    // A new QPixmap starts with undefined contents; for a null icon this fill is the whole
    // picture.
    picture.fill(Qt::white);
    if (!icon.isNull()) {
        QPainter painter(&picture);
        icon.paint(&painter, QRect(0, 0, Size, Size));
    }
    m_pictures.append(picture);
    m_rendered.insert(key, int(m_pictures.size() - 1));
    return int(m_pictures.size() - 1);
}
