#include "appicon.h"

#include "appiconsizes.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

#include <cstring>

namespace announcer {

QIcon MakeAppIcon() {
    // The pixels are stored as they are drawn, uncompressed: the pictures
    // come straight from the program's own memory, with no image decoder
    // (whose plugins would be looked up first) before the window shows.
    QIcon icon;
    for (const int size : AppIconSizes) {
        const QResource resource(
            QStringLiteral(":/announcer/appicon/announcer-%1.argb32").arg(size));
        const QByteArray pixels = resource.uncompressedData();
        if (pixels.size() != qsizetype(size) * size * 4)
            continue;
        // Copied, as the resource's bytes need not be aligned for the painter.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size; ++y)
            std::memcpy(image.scanLine(y), pixels.constData() + qsizetype(y) * size * 4,
                        std::size_t(size) * 4);
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return QIcon::fromTheme(QStringLiteral("announcer"), icon);
}

} // namespace announcer
