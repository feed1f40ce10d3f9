// SPDX-License-Identifier: GPL-3.0-or-later
#include "clockface.h"

#include <QGuiApplication>
#include <QTest>

using namespace announcer;

// Checks the drawn clock face by sorting its pixels into rough colour classes and counting them,
// so that small shifts in antialiasing do not fail the test as a comparison with a stored picture
// would. The image list must also offer its one icon at the size drawn here, 20 by 20.
class TestClockFace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void picture() {
        const QList<QIcon> il2 = ClockFace::imageList();
        QCOMPARE(il2.size(), 1);
        QVERIFY(il2[0].availableSizes().contains(QSize(20, 20)));
        const QImage image = ClockFace::draw(20).toImage();
        QCOMPARE(image.size(), QSize(20, 20));
        for (const QPoint corner : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 19), QPoint(19, 19)})
            QCOMPARE(image.pixelColor(corner).alpha(), 0);

        int light = 0, dark = 0, red = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pixels of the soft edge are left out, and a solid pixel that fits no class, such
                // as a mid grey of 150, counts nowhere.
                if (c.alpha() < 200)
                    continue;
                if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
                    ++light;
                else if (c.red() < 100 && c.green() < 100 && c.blue() < 100)
                    ++dark;
                else if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                    ++red;
            }
        }
        QVERIFY2(light > 100, qPrintable(QString::number(light))); // the dial
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));    // rim and hands
        QVERIFY2(red > 3, qPrintable(QString::number(red)));       // second hand
    }
};

QTEST_MAIN(TestClockFace)
#include "test_clockface.moc"
