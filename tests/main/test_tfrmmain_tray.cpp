// SPDX-License-Identifier: GPL-3.0-or-later
#include "appicontheme.h"
#include "cornerwidget.h"
#include "mainwindowfixture.h"
#include "tcooltrayicon.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

namespace {

using Fixture = MainWindowFixture;

} // namespace

// The window's side of the tray icon on the offscreen platform: the set-up and
// the way back from a press on the icon.
class TestTFrmMainTray : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void setUpShowsTheWindowIcon() {
        Fixture f;
        auto w = f.Make();
        w->initTrayIcon();
        QCOMPARE(w->cltrycn1->Icon().cacheKey(), w->windowIcon().cacheKey());
        QVERIFY(w->cltrycn1->Enabled());
        QVERIFY(w->cltrycn1->MinimizeToTray());
        QVERIFY(w->cltrycn1->IconVisible());
        QVERIFY(f.errors.isEmpty());
    }

    //! The window paints first with the built-in icon; the theme's, where it
    //! has one, follows on the window and the tray (hicolor's search is
    //! slow enough to hold up the first paint).
    void theThemesIconFollowsTheFirstPaint() {
        QTemporaryDir themes;
        WriteAppIconTheme(themes.path(), {48});
        const auto restore =
            qScopeGuard([paths = QIcon::themeSearchPaths(), theme = QIcon::themeName()] {
                QIcon::setThemeSearchPaths(paths);
                QIcon::setThemeName(theme);
            });
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(u"hicolor"_qs);
        Fixture f;
        f.show = false;
        auto w = f.Make();
        QVERIFY(w->windowIcon().name().isEmpty());
        QCOMPARE(w->cltrycn1->Icon().cacheKey(), w->windowIcon().cacheKey());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_COMPARE(w->windowIcon().name(), u"announcer"_qs);
        QCOMPARE(w->cltrycn1->Icon().name(), u"announcer"_qs);
        QVERIFY(f.errors.isEmpty());
    }

    //! 关闭窗口时隐藏到托盘 on the corner's menu: off at first, kept in the
    //! user's settings for the next start; 退出 closes the window either way.
    void closeToTrayAndQuit() {
        QTemporaryDir config;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        const auto action = [](const TFrmMain& w, const QString& text) -> QAction* {
            for (QAction* a : w.cornerWidget->menu()->actions()) {
                if (a->text() == text)
                    return a;
            }
            return nullptr;
        };
        Fixture f;
        {
            auto w = f.Make();
            QAction* closeToTray = action(*w, u"关闭窗口时隐藏到托盘"_qs);
            QVERIFY(closeToTray && closeToTray->isCheckable() && !closeToTray->isChecked());
            QVERIFY(!w->cltrycn1->closeToTray());
            closeToTray->trigger();
            QVERIFY(w->cltrycn1->closeToTray());
        }
        QCOMPARE(QSettings(config.filePath(u"announcer/announcer.ini"_qs), QSettings::IniFormat)
                     .value(u"window/closeToTray"_qs)
                     .toBool(),
                 true);
        auto w = f.Make();
        QVERIFY(action(*w, u"关闭窗口时隐藏到托盘"_qs)->isChecked());
        QVERIFY(w->cltrycn1->closeToTray());
        QVERIFY(w->isVisible());
        action(*w, u"退出"_qs)->trigger();
        QVERIFY(!w->isVisible());
        QVERIFY(f.errors.isEmpty());
    }

    // Only the maximised column is expected to survive the press; hidden and minimised must be
    // undone in each row.
    void pressBringsTheWindowBackAsItWas_data() {
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("minimised");
        QTest::newRow("normal, hidden and minimised") << false << true << true;
        QTest::newRow("maximised, hidden and minimised") << true << true << true;
        QTest::newRow("normal, hidden") << false << true << false;
        QTest::newRow("maximised, hidden") << true << true << false;
        QTest::newRow("maximised, minimised") << true << false << true;
        QTest::newRow("normal, shown") << false << false << false;
        QTest::newRow("maximised, shown") << true << false << false;
    }
    void pressBringsTheWindowBackAsItWas() {
        QFETCH(bool, maximised);
        QFETCH(bool, hidden);
        QFETCH(bool, minimised);
        Fixture f;
        auto w = f.Make();
        // The order matters: minimising and hiding come on top of the maximised state, which the
        // window has to remember through both.
        if (maximised)
            w->showMaximized();
        if (minimised)
            w->showMinimized(); // no tray here: an ordinary minimise
        if (hidden)
            w->hide();

        w->cltrycn1MouseDown();
        QVERIFY(w->isVisible());
        QVERIFY(!w->isMinimized());
        QCOMPARE(w->isMaximized(), maximised);
    }
};

QTEST_MAIN(TestTFrmMainTray)
#include "test_tfrmmain_tray.moc"
