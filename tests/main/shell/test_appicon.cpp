// SPDX-License-Identifier: GPL-3.0-or-later
#include "appicon.h"
#include "appiconrenderer.h"

#include "appicontheme.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

// The picture comes from the SVG, drawn when the program is built into the
// PNGs built into it: a broken or missing resource would leave the window,
// the tray and the installed icons blank.
class TestAppIcon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawsThePictureAtEverySize_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 22, 32, 48, 256})
            QTest::addRow("%d", size) << size;
    }
    void drawsThePictureAtEverySize() {
        QFETCH(int, size);
        const QImage image = renderAppIcon(size);
        QCOMPARE(image.size(), QSize(size, size));
        // Transparent corners outside the rounded square, the blue square
        // at its top edge, the white loudspeaker left of the centre.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        const QColor edge = image.pixelColor(size / 2, size * 6 / 64);
        QVERIFY2(edge.blue() > 180 && edge.red() < 100 && edge.alpha() == 255,
                 qPrintable(edge.name(QColor::HexArgb)));
        const QColor speaker = image.pixelColor(size * 24 / 64, size / 2);
        QVERIFY2(speaker.red() > 230 && speaker.green() > 230 && speaker.blue() > 230,
                 qPrintable(speaker.name(QColor::HexArgb)));
    }

    // The window starts with the pictures built into the program; where the
    // icon theme has no "announcer" (the program run from its build tree),
    // they stay.
    void theWindowIconHoldsTheSamePicture() {
        QTemporaryDir themes;
        QIcon::setThemeSearchPaths({themes.path()});
        QVERIFY(makeThemeAppIcon().isNull());
        const QIcon icon = makeAppIcon();
        for (const int size : {16, 20, 22, 24, 32, 48, 64, 128}) {
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
            QCOMPARE(
                icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                renderAppIcon(size));
        }
    }

    // Installed, the theme's icon by its name, so that a tray that takes
    // icons by name (and the theme's own picture, where it has one) wins;
    // its sizes are the theme's, up to the largest built in.
    void theThemesIconComesFirst() {
        QTemporaryDir themes;
        WriteAppIconTheme(themes.path(), {40, 256});
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(u"hicolor"_qs);

        const QIcon icon = makeThemeAppIcon();
        QCOMPARE(icon.name(), u"announcer"_qs);
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(40, 40)});
        QCOMPARE(icon.pixmap(40).toImage().pixelColor(20, 20), QColor(Qt::red));
    }
};

QTEST_MAIN(TestAppIcon)
#include "test_appicon.moc"
