// SPDX-License-Identifier: GPL-3.0-or-later
#include "appiconrenderer.h"

#include <QPainter>
#include <QSvgRenderer>

namespace announcer {

// Draws the SVG resource stretched over the whole square image.
QImage renderAppIcon(int size) {
    QSvgRenderer svg(QStringLiteral(":/announcer/announcer.svg"));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised: without this, garbage would show wherever the
    // drawing leaves them uncovered.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

} // namespace announcer
