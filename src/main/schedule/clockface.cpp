// SPDX-License-Identifier: GPL-3.0-or-later
#include "clockface.h"

#include <QPainter>
#include <QtMath>

namespace announcer {

namespace ClockFace {

namespace {

//! The point at `length` from the centre towards `minutes` on the dial (0 = top).
QPointF onDial(QPointF centre, qreal length, qreal minutes) {
    // A minute spans 6 degrees: minutes 15 gives 90 degrees, sine 1 and cosine 0, a point straight
    // to the right of the centre.
    const qreal angle = qDegreesToRadians(minutes * 6.0);
    // y grows downwards in a pixmap, so the cosine is negated to put minute 0 at the top.
    return centre + QPointF(length * qSin(angle), -length * qCos(angle));
}

} // namespace

QPixmap draw(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap holds undefined pixels; the fill also leaves the corners outside the dial
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // The rim's pen straddles the circle: at size 20 the radius is 9 and the pen 1.25 wide, so the
    // rim ends at 9.625, inside the 10 available.
    const qreal radius = size / 2.0 - 1.0;
    const QPointF centre(size / 2.0, size / 2.0);
    const QColor dark(0x30, 0x30, 0x38);

    painter.setPen(QPen(dark, size / 16.0));
    painter.setBrush(QColor(0xf4, 0xf6, 0xfa));
    painter.drawEllipse(centre, radius, radius);

    painter.setPen(QPen(dark, size / 20.0, Qt::SolidLine, Qt::RoundCap));
    for (int hour = 0; hour < 12; hour += 3)
        painter.drawLine(onDial(centre, radius * 0.72, hour * 5),
                         onDial(centre, radius * 0.9, hour * 5));

    // Ten past ten, the hands of a clock at rest.
    painter.setPen(QPen(dark, size / 10.0, Qt::SolidLine, Qt::RoundCap));
    // At ten past ten the hour hand stands at 10 * 5 + 5 * 10 / 60, about 50.8 minutes.
    painter.drawLine(centre, onDial(centre, radius * 0.5, 50.8));
    painter.setPen(QPen(dark, size / 14.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, onDial(centre, radius * 0.75, 10));
    painter.setPen(QPen(QColor(0xd0, 0x20, 0x20), size / 20.0, Qt::SolidLine, Qt::RoundCap));
    // Minute 52 lies opposite minute 22, so the line passes through the centre and leaves a short
    // tail behind it.
    painter.drawLine(onDial(centre, radius * 0.2, 52), onDial(centre, radius * 0.82, 22));

    painter.setPen(Qt::NoPen);
    painter.setBrush(dark);
    painter.drawEllipse(centre, size / 16.0, size / 16.0);
    return pixmap;
}

QList<QIcon> imageList() {
    return {QIcon(draw(20))};
}

} // namespace ClockFace

} // namespace announcer
