// SPDX-License-Identifier: GPL-3.0-or-later
#include "appicon.h"

#include "appiconsizes.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <cstring>

namespace announcer {

namespace {

//! The icon theme's picture of the program, offered at the sizes up to the
//! largest built into it: the window system is sent every size offered
//! before the first paint, and the theme's 256 pixels would cost a
//! conversion and a transfer that no title bar or taskbar needs.
class ThemeIconEngine final : public QIconEngine {
public:
    explicit ThemeIconEngine(QIcon icon)
        : m_icon{std::move(icon)} {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        m_icon.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return m_icon.actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return m_icon.pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        const int largest = *std::max_element(std::begin(AppIconSizes), std::end(AppIconSizes));
        QList<QSize> sizes;
        for (const QSize& size : m_icon.availableSizes(mode, state)) {
            if (size.width() <= largest && size.height() <= largest && !sizes.contains(size))
                sizes.append(size);
        }
        return sizes;
    }
    QString iconName() override { return m_icon.name(); }
    bool isNull() override { return m_icon.isNull(); }
    QString key() const override { return QStringLiteral("announcer-theme"); }
    QIconEngine* clone() const override { return new ThemeIconEngine(m_icon); }

private:
    QIcon m_icon;
};

} // namespace

QIcon makeAppIcon() {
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
    return icon;
}

QIcon makeThemeAppIcon() {
    const QIcon themed = QIcon::fromTheme(QStringLiteral("announcer"));
    if (themed.isNull() || themed.availableSizes().isEmpty())
        return {};
    return QIcon(new ThemeIconEngine(themed));
}

} // namespace announcer
