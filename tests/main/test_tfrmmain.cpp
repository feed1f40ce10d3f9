// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorguard.h"
#include "mainwindowfixture.h"
#include "tdatetimepicker.h"
#include "tlabelededit.h"
#include "tlumolabel.h"
#include "tradiogroup.h"
#include "twindowsmediaplayer.h"
#include "voicelistview.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace announcer;

namespace {

using Fixture = MainWindowFixture;

// The text a user sees as the control's caption, wherever its class keeps it: a label's text, a
// group's title, a memo's content, the label beside an edit. The casts are tried in turn and the
// first that fits decides; a control that fits none, such as a list, gives an empty string, which
// is what its table row expects.
QString caption(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* e = qobject_cast<TLabeledEdit*>(w))
        return e->editLabel()->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    // A page keeps no caption itself; the tab bar does. The page's parent is the tab widget's
    // internal stack and the stack's parent is the tab widget, hence two steps up. A null parent
    // is caught first, and qobject_cast turns a null grandparent into null.
    if (auto* page = w->parentWidget()
                         ? qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget())
                         : nullptr)
        return page->tabText(page->indexOf(w));
    return {};
}

//! The next widget that Tab moves to from w (skipping w's own insides).
QWidget* nextTabStop(QWidget* w) {
    // The focus chain is a ring, so the loop ends at the latest when it comes back to w, and w
    // itself is the answer if nothing else takes Tab. Only the focus policy is looked at, not
    // whether a widget is enabled or visible; real Tab presses would pass over a disabled button
    // that this function returns.
    QWidget* next = w->nextInFocusChain();
    while (next != w && (w->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    return next;
}

//! Names of the named children of w, in creation order.
QStringList namedChildren(QWidget* w) {
    QStringList names;
    // children() lists direct children in the order they were added. It also holds objects that
    // are not widgets, such as layouts, and the toolkit's own helpers, whose names begin with
    // "qt_"; both are left out, as are widgets without a name.
    for (QObject* child : w->children()) {
        if (child->isWidgetType() && !child->objectName().isEmpty() &&
            !child->objectName().startsWith(u"qt_"_qs))
            names << child->objectName();
    }
    return names;
}

} // namespace

// Checks the main window against its designed layout, then its start and its end. Each case builds
// its own fixture and window, so a page change, a resize or a refused player call in one case
// cannot reach the next. What the cases do share is global: the default locale and the error sink.
class TestTFrmMain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the default locale for the whole run, so that the results do not depend on the
    // machine's own.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
    // The sink belongs to the ErrorGuard class and not to a window, so one left in place would
    // outlive the case that used it.
    void cleanup() { ErrorGuard::setSink({}); }

    // One row for each designed control. The positions are the designed ones, relative to the
    // parent; controlTree() corrects them for the real page size by the last column. The captions
    // are the Chinese source texts.
    void controlTree_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry"); // null: fills its parent
        QTest::addColumn<bool>("enabled");
        // How the control follows its page where the page is not the designed
        // 672 by 576: "" stays, "x" moves with the right edge, "w" widens, "h" heightens.
        QTest::addColumn<QString>("follows");
        // A default QRect has no width and no height, so isNull() is true for it. controlTree()
        // takes that as "same as the parent's rectangle".
        const QRect fills;
        QTest::newRow("lbl1") << "lbl1"
                              << "FrmMain"
                              << "星禾网吧，网吧星禾" << QRect(551, 612, 108, 12) << true << "";
        QTest::newRow("lbl2") << "lbl2"
                              << "FrmMain"
                              << "我要提交没收录的语音" << QRect(8, 612, 120, 12) << true << "";
        QTest::newRow("lbl6") << "lbl6"
                              << "FrmMain"
                              << "加盟最赚钱的网吧增值联盟" << QRect(303, 612, 144, 12) << true
                              << "";
        QTest::newRow("pgc1") << "pgc1"
                              << "FrmMain"
                              << "" << QRect(5, 3, 680, 604) << true << "";
        QTest::newRow("ts1") << "ts1"
                             << "pgc1"
                             << "即时播报(双击播报)" << fills << true << "";
        QTest::newRow("lv1") << "lv1"
                             << "ts1"
                             << "" << fills << true << "";
        QTest::newRow("ts2") << "ts2"
                             << "pgc1"
                             << "定时设置" << fills << true << "";
        QTest::newRow("btn1") << "btn1"
                              << "ts2"
                              << "浏览选择" << QRect(583, 168, 68, 22) << true << "";
        QTest::newRow("lbl4") << "lbl4"
                              << "ts2"
                              << "定时时间（精确到秒）" << QRect(408, 94, 120, 12) << true << "";
        QTest::newRow("lv2") << "lv2"
                             << "ts2"
                             << "" << QRect(0, 0, 377, 576) << true << "h";
        QTest::newRow("lbledt2") << "lbledt2"
                                 << "ts2"
                                 << "播报语音文件：" << QRect(408, 168, 169, 20) << true << "";
        // btn2 and btn4 start disabled in a window just made, while btn3 beside them is enabled
        // from the start.
        QTest::newRow("btn2") << "btn2"
                              << "ts2"
                              << "保存" << QRect(408, 224, 75, 25) << false << "";
        QTest::newRow("btn3") << "btn3"
                              << "ts2"
                              << "添加" << QRect(489, 224, 75, 25) << true << "";
        QTest::newRow("btn4") << "btn4"
                              << "ts2"
                              << "删除" << QRect(570, 224, 75, 25) << false << "";
        QTest::newRow("dtp1") << "dtp1"
                              << "ts2"
                              << "" << QRect(408, 112, 242, 20) << true << "";
        QTest::newRow("ts3") << "ts3"
                             << "pgc1"
                             << "正在播报" << fills << true << "";
        QTest::newRow("wndwsmdplyr1") << "wndwsmdplyr1"
                                      << "ts3"
                                      << "" << fills << true << "";
        QTest::newRow("ts4") << "ts4"
                             << "pgc1"
                             << "自定义语音合成" << fills << true << "";
        QTest::newRow("lbl5") << "lbl5"
                              << "ts4"
                              << "在这输入想要说的话：" << QRect(16, 34, 120, 12) << true << "";
        QTest::newRow("mmo1") << "mmo1"
                              << "ts4"
                              << "星禾网吧，网吧星禾\n星禾网吧欢迎你！" << QRect(16, 52, 634, 161)
                              << true << "w";
        QTest::newRow("btn5") << "btn5"
                              << "ts4"
                              << "试听" << QRect(461, 248, 75, 25) << true << "x";
        QTest::newRow("btn6") << "btn6"
                              << "ts4"
                              << "保存" << QRect(558, 248, 75, 25) << true << "x";
        QTest::newRow("rg2") << "rg2"
                             << "ts4"
                             << "语言选择" << QRect(16, 232, 353, 49) << true << "";
        QTest::newRow("btn7") << "btn7"
                              << "ts4"
                              << "调用系统录音机人工录音" << QRect(16, 328, 313, 25) << true << "";
    }
    void controlTree() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, follows);
        // The fixture is declared before the window and so is destroyed after it. That order
        // matters in every case: closing the window still calls the player and may still report
        // errors to the fixture.
        Fixture f;
        auto window = f.Make();
        // The positions in the table hold for this window size, so it is checked before any of
        // them.
        QCOMPARE(window->size(), QSize(688, 630));
        auto* w = window->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        // A page takes its size from the tab widget when it comes to the front.
        for (QWidget* p = w; p; p = p->parentWidget()) {
            // indexOf() gives -1 for everything that is not a page, so on the way up from the
            // control only its own page is brought to the front. For lbl1, lbl2, lbl6 and pgc1
            // nothing is switched.
            if (window->pgc1->indexOf(p) >= 0)
                window->pgc1->setCurrentWidget(p);
        }
        // Pages sit in the tab widget's internal stack; their owner is pgc1.
        QWidget* owner = w->parentWidget();
        // Only pages have such an internal parent here. One step further up leads from the stack
        // to pgc1, the name their rows expect.
        if (owner && !owner->objectName().isEmpty() && owner->objectName().startsWith(u"qt_"_qs))
            owner = owner->parentWidget();
        QCOMPARE(owner->objectName(), parent);
        QTEST(caption(w), "caption");
        QTEST(w->isEnabled(), "enabled");
        if (geometry.isNull()) {
            // Compared with the real parent's rectangle, so a page that differs by a few pixels
            // from the design needs no correction here.
            QCOMPARE(w->geometry(), w->parentWidget()->rect());
        } else {
            // Designed positions are relative to a 672 by 576 page; the
            // toolkit's page may differ by a few pixels.
            const QSize grown = w->parentWidget()->size() - QSize(672, 576);
            // Only controls on a page are corrected. On a page of 680 by 580, grown is 8 by 4:
            // btn5 ("x") is expected at 469 instead of 461, mmo1 ("w") is 642 wide instead of 634,
            // and lv2 ("h") is 580 high instead of 576. Controls placed directly on the window
            // keep the table's numbers.
            if (owner->objectName().startsWith(u"ts"_qs)) {
                if (follows.contains(u'x'))
                    geometry.translate(grown.width(), 0);
                if (follows.contains(u'w'))
                    geometry.setWidth(geometry.width() + grown.width());
                if (follows.contains(u'h'))
                    geometry.setHeight(geometry.height() + grown.height());
            }
            QCOMPARE(w->geometry(), geometry);
        }
        // The size is set in pixels; a font set in points would give -1 here.
        QCOMPARE(w->font().pixelSize(), 12);
    }

    void creationOrder() {
        Fixture f;
        auto window = f.Make();
        QCOMPARE(namedChildren(window.get()),
                 (QStringList{u"lbl1"_qs, u"lbl2"_qs, u"lbl6"_qs, u"pgc1"_qs}));
        QStringList pages;
        // The pages are children of the internal stack, so namedChildren(pgc1) would not find
        // them. They are read by tab index, which is also the order the user sees.
        for (int i = 0; i < window->pgc1->count(); ++i)
            pages << window->pgc1->widget(i)->objectName();
        QCOMPARE(pages, (QStringList{u"ts1"_qs, u"ts2"_qs, u"ts3"_qs, u"ts4"_qs}));
        // The designed controls in their order, then what was added beside them.
        QCOMPARE(
            namedChildren(window->ts2),
            (QStringList{u"btn1"_qs, u"lbl4"_qs, u"lv2"_qs, u"lbledt2"_qs, u"btn2"_qs, u"btn3"_qs,
                         u"btn4"_qs, u"dtp1"_qs, u"ruleControls"_qs, u"nextLine"_qs,
                         u"exceptionDaysButton"_qs, u"exportButton"_qs, u"importButton"_qs}));
        QCOMPARE(namedChildren(window->ts4), (QStringList{u"lbl5"_qs, u"mmo1"_qs, u"btn5"_qs,
                                                          u"btn6"_qs, u"rg2"_qs, u"btn7"_qs}));
        // The label of the edit sits above it, 3 pixels apart.
        QCOMPARE(window->lbledt2->editLabel()->geometry(), QRect(408, 153, 84, 12));
        // Tab orders within the pages.
        QCOMPARE(nextTabStop(window->lv2), window->lbledt2);
        // btn2 is disabled in a fresh window but still counts as the next stop, because
        // nextTabStop() goes by the focus policy alone.
        QCOMPARE(nextTabStop(window->lbledt2), window->btn2);
        QCOMPARE(nextTabStop(window->btn4), window->dtp1);
        QCOMPARE(nextTabStop(window->mmo1), window->btn5);
        // The stop after btn6 is a button inside the group and not rg2 itself, so its parent is
        // compared.
        QCOMPARE(nextTabStop(window->btn6)->parentWidget(), window->rg2);
        // btn1 can be clicked but takes no focus, which is why Tab goes from lbledt2 straight to
        // btn2.
        QCOMPARE(window->btn1->focusPolicy(), Qt::NoFocus);
    }

    // Tab walks the speech page in the designed order and leaves the memo
    // without typing into it; ctrl+Tab types a tab character there.
    void tabLeavesTheMemo() {
        Fixture f;
        auto window = f.Make();
        QApplication::setActiveWindow(window.get());
        // Without an active window there is no focus widget, and the key presses below would have
        // no receiver.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The page has to be in front before setFocus(), as a widget on a hidden page does not get
        // the focus at once.
        window->pgc1->setCurrentWidget(window->ts4);
        window->mmo1->setFocus();
        const QString text = window->mmo1->toPlainText();
        QStringList walk;
        for (int i = 0; i < 4; ++i) {
            // The key goes to whatever has the focus now, so each round goes on from where the
            // last one ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // Inside rg2 the focus lands on one of its buttons, which has no name; its parent's
            // name stands for it in the walk.
            walk << (focus->objectName().isEmpty() ? focus->parentWidget()->objectName()
                                                   : focus->objectName());
        }
        QCOMPARE(walk, (QStringList{u"btn5"_qs, u"btn6"_qs, u"rg2"_qs, u"btn7"_qs}));
        QCOMPARE(window->mmo1->toPlainText(), text);
        window->btn5->setFocus();
        // Qt delivers Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
        // set.
        QTest::keyClick(window->btn5, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), window->mmo1);
        QCOMPARE(window->mmo1->toPlainText(), text);

        // With the cursor at the end, the typed tab comes after the whole text, which makes the
        // expected value simply the text plus one character.
        window->mmo1->moveCursor(QTextCursor::End);
        QTest::keyClick(window->mmo1, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(window->mmo1->toPlainText(), text + u'\t');
        QCOMPARE(QApplication::focusWidget(), window->mmo1);
        // A tab widget normally takes ctrl+Tab to change its page, so the memo must use up the key
        // before it gets there.
        QCOMPARE(window->pgc1->currentWidget(), window->ts4);
    }

    void resizing_data() {
        QTest::addColumn<QSize>("delta");
        // The first row makes the window 888 by 730. The second leaves a page of about 372 pixels,
        // narrower than the 408 at which dtp1 and btn3 begin: they must keep their places even
        // when they fall outside the page.
        QTest::newRow("wider and higher") << QSize(200, 100);
        QTest::newRow("narrower") << QSize(-300, 0);
    }
    void resizing() {
        QFETCH(QSize, delta);
        Fixture f;
        auto window = f.Make();
        const int dw = delta.width(), dh = delta.height();
        // Measured, not taken as 672 by 576, because the toolkit's page may differ from the
        // design. What must hold exactly is that the page changes by the same amount as the
        // window.
        const QSize pageBefore = window->ts1->size();
        window->resize(QSize(688, 630) + delta);
        for (QWidget* page : {window->ts1, window->ts2, window->ts3, window->ts4})
            window->pgc1->setCurrentWidget(page); // each page is sized when it comes to the front
        QCOMPARE(window->pgc1->geometry(), QRect(5, 3, 680 + dw, 604 + dh));
        QCOMPARE(window->ts1->size(), pageBefore + delta);
        QCOMPARE(window->ts4->size(), pageBefore + delta);
        QCOMPARE(window->lv1->geometry(), window->ts1->rect());
        QCOMPARE(window->wndwsmdplyr1->geometry(), window->ts3->rect());
        // The list keeps its width of 377 and takes the page's full height, even where the page
        // itself is narrower than that.
        QCOMPARE(window->lv2->geometry(), QRect(0, 0, 377, window->ts2->height()));
        // This is not the same as dw. If the page is 676 wide before the resize and the window
        // grows by 200, pw is 204, so mmo1 must be 838 wide and btn5 must start at 665. On a
        // narrowed page pw is negative and the same sums hold.
        const int pw = window->ts4->width() - 672; // the page's growth from its designed width
        QCOMPARE(window->mmo1->geometry(), QRect(16, 52, 634 + pw, 161));
        QCOMPARE(window->btn5->geometry(), QRect(461 + pw, 248, 75, 25));
        QCOMPARE(window->btn6->geometry(), QRect(558 + pw, 248, 75, 25));
        QCOMPARE(window->rg2->geometry(), QRect(16, 232, 353, 49));
        QCOMPARE(window->btn7->geometry(), QRect(16, 328, 313, 25));
        QCOMPARE(window->dtp1->geometry(), QRect(408, 112, 242, 20));
        QCOMPARE(window->btn3->geometry(), QRect(489, 224, 75, 25));
        // The labels under the tabs lie on the window itself, so they move by dw and dh. With 200
        // by 100 more, lbl1 goes to 751, 712 and lbl6 to 503, 712, while lbl2 follows only the
        // bottom edge and goes to 8, 712.
        QCOMPARE(window->lbl1->geometry(), QRect(551 + dw, 612 + dh, 108, 12));
        QCOMPARE(window->lbl2->geometry(), QRect(8, 612 + dh, 120, 12));
        QCOMPARE(window->lbl6->geometry(), QRect(303 + dw, 612 + dh, 144, 12));
    }

    void startUp() {
        Fixture f;
        // One second of slack allows for a picker that keeps whole seconds: a start at
        // 10:00:00.700 may show as 10:00:00.000, which would lie before an exact reading.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        auto window = f.Make();
        QCOMPARE(window->windowTitle(), u"朔岚播报台 V1.1.0.1015"_qs);
        QCOMPARE(ErrorGuard::applicationTitle(), window->windowTitle());
        // Screen readers see a window with the title as its name.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.get());
        // QVERIFY leaves the function on failure, so a null interface is never used below.
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Window);
        QCOMPARE(accessible->text(QAccessible::Name), window->windowTitle());
        QCOMPARE(window->ExePath, f.exePath);
        QCOMPARE(window->pgc1->currentWidget(), window->ts1);
        QVERIFY(window->dtp1->dateTime() >= before);
        // The clock is read again here, after the window was made, so the picker's time must lie
        // between the two readings and not in the future.
        QVERIFY(window->dtp1->dateTime() <= QDateTime::currentDateTime());
        QCOMPARE(window->wndwsmdplyr1->settings().volume(), 100);
        QVERIFY(!window->windowIcon().isNull());
        QVERIFY(f.errors.isEmpty());
        // The link labels have their resting colours.
        QCOMPARE(window->lbl1->palette().color(window->lbl1->foregroundRole()), QColor(0, 0, 255));
        QCOMPARE(window->lbl2->shownColor(), clBlue);
        QCOMPARE(window->lbl6->palette().color(window->lbl6->foregroundRole()), QColor(255, 0, 0));
        // Nothing is created in the program folder at start-up.
        QVERIFY(QDir(f.root.path()).isEmpty());
    }

    void startUpErrorSkipsLaterSteps() {
        Fixture f;
        // The list names the calls the recording player refuses, with their arguments. The message
        // that reaches the user names only the command, hence "Volume" without the 100 below.
        auto window = f.Make({u"Volume 100"_qs});
        QCOMPARE(f.errors, QStringList{u"The player refused Volume"_qs});
        // The step after the failing one (first page to the front) did not run.
        QCOMPARE(window->pgc1->currentWidget(), window->ts3);
        // The error ends the remaining steps but not the program: the window still appears, with
        // its title.
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), u"朔岚播报台 V1.1.0.1015"_qs);
    }

    void shutDown() {
        Fixture f;
        auto window = f.Make();
        QStringList journal; // the engine goes with the window
        // The journal is attached after Make(), so it holds none of the start-up calls, only those
        // made while closing.
        f.engine->journal = &journal;
        // Destroying the window runs its shutdown. It is done by hand while the journal still
        // exists: locals go in reverse order, so at the end of the function the journal would go
        // before the window, and the player would write through a dangling pointer.
        window.reset();
        QCOMPARE(journal, (QStringList{u"Stop"_qs, u"Close"_qs}));
        QVERIFY(f.errors.isEmpty());
    }

    void shutDownErrorSkipsLaterSteps() {
        Fixture f;
        // Stop is not called during a successful start, so the refusal takes effect only when the
        // window closes.
        auto window = f.Make({u"Stop"_qs});
        QStringList journal; // the engine goes with the window
        f.engine->journal = &journal;
        window.reset();
        QCOMPARE(f.errors, QStringList{u"The player refused Stop"_qs});
        // The refused call is in the journal too, so its single entry shows both that Stop was
        // tried and that nothing followed it.
        QCOMPARE(journal, QStringList{u"Stop"_qs}); // no Close after the failed Stop
    }
};

// Widgets, focus and accessibility need a full QApplication, which this macro creates before the
// first case.
QTEST_MAIN(TestTFrmMain)
#include "test_tfrmmain.moc"
