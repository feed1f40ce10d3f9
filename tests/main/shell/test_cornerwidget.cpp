// SPDX-License-Identifier: GPL-3.0-or-later
#include "cornerwidget.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace announcer;

// Checks the corner widget: the remaining-time text, the label with the playing file's name, the
// menu and the stop button. The time text is tested through a static function, the rest on a
// widget that is shown first, because visibility and the width left for the label depend on that.
class TestCornerWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void remainingText_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("the very end") << 0.0 << u"剩余 0:00"_qs;
        // Rounding up keeps 0:00 for the very end.
        QTest::newRow("part of a second rounds up") << 0.2 << u"剩余 0:01"_qs;
        // The seconds are rounded before being split into minutes, so 59.5 becomes 1:00 and not
        // 0:60.
        QTest::newRow("just under a minute") << 59.5 << u"剩余 1:00"_qs;
        QTest::newRow("minutes") << 754.0 << u"剩余 12:34"_qs;
        QTest::newRow("an hour") << 3600.0 << u"剩余 1:00:00"_qs;
        // 3725 is 3600 + 2 * 60 + 5; minutes get two digits only once there are hours.
        QTest::newRow("hours") << 3725.0 << u"剩余 1:02:05"_qs;
        // A negative or NaN length gives no text at all, not even the prefix.
        QTest::newRow("unknown") << -1.0 << QString();
        QTest::newRow("not a number") << std::nan("") << QString();
    }
    void remainingText() {
        QFETCH(double, seconds);
        QTEST(CornerWidget::remainingText(seconds), "text");
    }

    // A long name gives way to the remaining time, which stays whole; an
    // empty name shows nothing, not even a time.
    void nowPlaying() {
        CornerWidget corner;
        corner.show();
        corner.setNowPlaying(u"欢迎.wav"_qs, 8);
        QCOMPARE(corner.nowPlayingLabel()->text(), u"欢迎.wav  剩余 0:08"_qs);
        // Without a second argument the time counts as unknown, and the earlier 0:08 must go too.
        corner.setNowPlaying(u"欢迎.wav"_qs);
        QCOMPARE(corner.nowPlayingLabel()->text(), u"欢迎.wav"_qs);

        // 64 characters, meant to be wider than the label so that the name is elided.
        const QString longName = QString(u"很长的文件名"_qs).repeated(10) + u".mp3"_qs;
        corner.setNowPlaying(longName, 75);
        const QString shown = corner.nowPlayingLabel()->text();
        QVERIFY2(shown.endsWith(u"  剩余 1:15"_qs) && shown.contains(u'…'), qPrintable(shown));
        QVERIFY(corner.nowPlayingLabel()->fontMetrics().horizontalAdvance(shown) <=
                corner.nowPlayingLabel()->contentsRect().width());
        // The full text stays available even while the label shows the shortened one.
        QCOMPARE(corner.nowPlayingText(), longName + u"  剩余 1:15"_qs);

        corner.setNowPlaying({}, 5);
        QCOMPARE(corner.nowPlayingLabel()->text(), QString());
        QCOMPARE(corner.nowPlayingText(), QString());
    }

    // The menu button appears with the first action; actions run their
    // callback and keep the order they were added in. No control shows a
    // tooltip; each has an accessible name.
    void menuActions() {
        CornerWidget corner;
        corner.show();
        // isVisible is also false while the parent is hidden, so this says something only after
        // show().
        QVERIFY(!corner.menuButton()->isVisible());
        QStringList ran;
        QAction* log = corner.addMenuAction(u"播放记录"_qs, [&] { ran << u"log"_qs; });
        corner.addMenuSeparator();
        corner.addMenuAction(u"声音输出"_qs, [&] { ran << u"output"_qs; });
        QVERIFY(corner.menuButton()->isVisible());
        QStringList texts;
        for (QAction* a : corner.menu()->actions())
            texts << (a->isSeparator() ? u"-"_qs : a->text());
        QCOMPARE(texts, (QStringList{u"播放记录"_qs, u"-"_qs, u"声音输出"_qs}));
        // The separator takes index 1, so index 2 is the output action. Triggering in reverse
        // order shows that each action runs its own callback.
        corner.menu()->actions().at(2)->trigger();
        log->trigger();
        QCOMPARE(ran, (QStringList{u"output"_qs, u"log"_qs}));

        QSignalSpy stops(&corner, &CornerWidget::stopAllClicked);
        QTest::mouseClick(corner.stopButton(), Qt::LeftButton);
        QCOMPARE(stops.size(), 1);
        // A click on stop must not take the keyboard focus from another control.
        QCOMPARE(corner.stopButton()->focusPolicy(), Qt::NoFocus);

        for (QWidget* w : corner.findChildren<QWidget*>()) {
            QVERIFY2(w->toolTip().isEmpty(), qPrintable(w->objectName()));
            // Menus are exempt from the accessible name, but not from the tooltip check above.
            if (!qobject_cast<QMenu*>(w))
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestCornerWidget)
#include "test_cornerwidget.moc"
