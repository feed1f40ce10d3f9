// SPDX-License-Identifier: GPL-3.0-or-later
#include "tcooltrayicon.h"
#include "tfrmmainfixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

namespace {

using Fixture = TFrmMainFixture;

} // namespace

// The window's side of the tray icon on the offscreen platform: the set-up and
// the way back from a press on the icon.
class TestTFrmMainTray : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void setUpShowsTheWindowIcon() {
        Fixture f;
        auto w = f.Make();
        w->InitTrayIcon();
        QCOMPARE(w->cltrycn1->Icon().cacheKey(), w->windowIcon().cacheKey());
        QVERIFY(w->cltrycn1->Enabled());
        QVERIFY(w->cltrycn1->MinimizeToTray());
        QVERIFY(w->cltrycn1->IconVisible());
        QVERIFY(f.errors.isEmpty());
    }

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
