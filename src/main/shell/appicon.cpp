#include "appicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace announcer {

namespace {

QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    QLinearGradient background(0, 0, 0, 64);
    background.setColorAt(0, QColor(0x2f, 0x80, 0xed));
    background.setColorAt(1, QColor(0x1b, 0x4f, 0xa8));
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // Loudspeaker: a box and a cone.
    QPainterPath speaker;
    speaker.moveTo(12, 25);
    speaker.lineTo(21, 25);
    speaker.lineTo(33, 14);
    speaker.lineTo(33, 50);
    speaker.lineTo(21, 39);
    speaker.lineTo(12, 39);
    speaker.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(speaker);

    // Sound waves.
    QPen wave(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(wave);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(28, 22, 14, 20), -50 * 16, 100 * 16);
    p.drawArc(QRectF(28, 15, 22, 34), -50 * 16, 100 * 16);
    p.drawArc(QRectF(28, 8, 30, 48), -50 * 16, 100 * 16);
    return pixmap;
}

} // namespace

QIcon MakeAppIcon() {
    QIcon icon;
    for (int size : {16, 20, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(drawIcon(size));
    return icon;
}

} // namespace announcer
