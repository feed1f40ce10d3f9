// SPDX-License-Identifier: GPL-3.0-or-later
#include "tcooltrayicon.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

// The tray icon's settings and its answer to a minimise on a desktop that has
// no tray (the offscreen platform has none).
class TestTCoolTrayIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Lets info messages through, since the minimise test waits for one and fails if it never
    // arrives.
    void initTestCase() { QLoggingCategory::setFilterRules(u"announcer.*.info=true"_qs); }

    void storedSettings() {
        QWidget window;
        // Declared after window, so it is destroyed first, while the window still exists.
        TCoolTrayIcon tray(&window);
        QVERIFY(tray.Enabled());
        QVERIFY(!tray.MinimizeToTray());
        QVERIFY(!tray.IconVisible());
        QVERIFY(!tray.Icon().isNull()); // the plain window symbol

        QIcon own(QPixmap(32, 32));
        tray.SetIcon(own);
        // Copies of a QIcon share one cache key, so equal keys mean the very icon set above came
        // back.
        QCOMPARE(tray.Icon().cacheKey(), own.cacheKey());
        tray.SetIconVisible(true);
        QVERIFY(tray.IconVisible());
        tray.SetIconVisible(false);
        QVERIFY(!tray.IconVisible());
    }

    void withoutATrayMinimiseStaysAMinimise_data() {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }
    void withoutATrayMinimiseStaysAMinimise() {
        QFETCH(bool, maximised);
        // A precondition: the checks below hold only where no tray is available.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        QWidget window;
        auto* tray = new TCoolTrayIcon(&window);
        tray->SetMinimizeToTray(true);
        tray->SetIconVisible(true);
        QSignalSpy minimised(tray, &TCoolTrayIcon::OnMinimizeToTray);
        maximised ? window.showMaximized() : window.show();

        // Must be set before the minimise; the test fails if this exact text is not logged.
        QTest::ignoreMessage(QtInfoMsg,
                             "No tray on this desktop: the window is minimised, not hidden");
        window.showMinimized();
        // Lets events run for a moment, so that a late hide or signal would still be caught below.
        QTest::qWait(50);
        QVERIFY(window.isVisible());
        QVERIFY(window.isMinimized());
        QCOMPARE(minimised.count(), 0);

        // Clears the minimised bit alone: minimised plus maximised becomes maximised, and plain
        // minimised becomes normal.
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        QVERIFY(window.isVisible());
        QCOMPARE(window.isMaximized(), maximised);
    }

    void goesWithItsWindow() {
        auto window = std::make_unique<QWidget>();
        // QPointer turns null when its object is destroyed, which shows that deleting the window
        // deletes the icon too.
        QPointer<TCoolTrayIcon> tray = new TCoolTrayIcon(window.get());
        tray->SetIconVisible(true);
        window.reset();
        QVERIFY(tray.isNull());
    }
};

QTEST_MAIN(TestTCoolTrayIcon)
#include "test_tcooltrayicon.moc"
