#include "appicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace announcer {

namespace {

QImage render(QSvgRenderer& svg, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

const QString IconFile = QStringLiteral(":/announcer/announcer.svg");

} // namespace

QIcon MakeAppIcon() {
    QSvgRenderer svg(IconFile);
    QIcon icon;
    for (const int size : {16, 20, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(render(svg, size)));
    return icon;
}

QImage renderAppIcon(int size) {
    QSvgRenderer svg(IconFile);
    return render(svg, size);
}

} // namespace announcer
