// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorguard.h"
#include "foreground.h"
#include "tcooltrayicon.h"
#include "xvfbserver.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

using namespace announcer;

namespace {

bool g_haveDisplay = false;

//! Runs a command line tool to its end; its standard output, or empty.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

//! Whether the X server shows the window: its map state as xwininfo reads it.
bool MappedOnServer(const QWidget& window) {
    return Run(u"xwininfo"_qs, {u"-id"_qs, QString::number(window.winId())})
        .contains(u"IsViewable"_qs);
}

//! The X window that shows the icon inside the tray host: Qt's embedded tray
//! widget. Null while there is none.
QWidget* IconWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qstrcmp(w->metaObject()->className(), "QSystemTrayIconSys") == 0 && w->isVisible())
            return w;
    }
    return nullptr;
}

//! Where the X server shows the icon, on the screen; empty while it is not
//! shown.
QRect IconOnScreen() {
    QWidget* icon = IconWindow();
    if (!icon)
        return {};
    const QString info = Run(u"xwininfo"_qs, {u"-id"_qs, QString::number(icon->winId())});
    if (!info.contains(u"IsViewable"_qs))
        return {};
    const auto field = [&info](const QString& name) {
        const qsizetype at = info.indexOf(name);
        return at < 0 ? -1 : info.mid(at + name.size()).section(u'\n', 0, 0).trimmed().toInt();
    };
    return {field(u"Absolute upper-left X:"_qs), field(u"Absolute upper-left Y:"_qs),
            field(u"Width:"_qs), field(u"Height:"_qs)};
}

//! Whether the X server shows the icon inside the tray host's window, not as
//! a window of its own.
bool IconInTray() {
    const QRect r = IconOnScreen();
    return r.width() > 0 && r.height() > 0 &&
           QGuiApplication::primaryScreen()->geometry().contains(r);
}

//! Whether the window manager holds the window maximised.
bool MaximisedOnServer(const QWidget& window) {
    return Run(u"xprop"_qs, {u"-id"_qs, QString::number(window.winId()), u"_NET_WM_STATE"_qs})
        .contains(u"_NET_WM_STATE_MAXIMIZED_VERT"_qs);
}

void Press(QPoint at, int button, int times = 1) {
    Run(u"xdotool"_qs,
        {u"mousemove"_qs, QString::number(at.x()), QString::number(at.y()), u"click"_qs,
         u"--repeat"_qs, QString::number(times), u"--delay"_qs, u"80"_qs, QString::number(button)});
}

//! The X window the window manager has focused.
WId ActiveOnServer() {
    return Run(u"xdotool"_qs, {u"getactivewindow"_qs}).trimmed().toULongLong();
}

//! Whether the window manager stacks window above every other window it
//! manages.
bool TopmostOnServer(WId window) {
    const QString stacking =
        Run(u"xprop"_qs, {u"-root"_qs, u"_NET_CLIENT_LIST_STACKING"_qs}).section(u'#', 1).trimmed();
    const QStringList ids = stacking.split(u", "_qs, Qt::SkipEmptyParts);
    // The tray host is a dock, kept above all windows.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const WId id = it->toULongLong(nullptr, 16);
        if (!Run(u"xprop"_qs, {u"-id"_qs, *it, u"_NET_WM_WINDOW_TYPE"_qs})
                 .contains(u"_NET_WM_WINDOW_TYPE_DOCK"_qs))
            return id == window;
    }
    return false;
}

} // namespace

// The tray icon on a real X server with a real tray host (trayer), the way
// the program runs on a desktop.
class TestTCoolTrayIconX11 : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_scratch;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_trayer;

    // A window manager, as every desktop has: it carries out minimise and
    // maximise requests and keeps the tray host on top. Ready once it has run
    // its start-up command: it owns the screen earlier, but a window mapped
    // before its start-up is over is never shown (trayer's panel stayed off
    // the screen that way, with the icons docked into it).
    bool StartWindowManager() {
        const QString ready = m_scratch.filePath(u"openbox-ready"_qs);
        m_windowManager = std::make_unique<QProcess>();
        m_windowManager->start(u"openbox"_qs, {u"--startup"_qs, u"touch '"_qs + ready + u"'"_qs});
        if (!m_windowManager->waitForStarted(5000))
            return false;
        return QTest::qWaitFor([&ready] { return QFileInfo::exists(ready); }, 30000);
    }

    // Ready once its panel is on the screen: it owns the tray's selection,
    // and takes icons in, before it has shown the panel.
    bool StartTrayer() {
        m_trayer = std::make_unique<QProcess>();
        m_trayer->start(u"trayer"_qs, {u"--edge"_qs, u"top"_qs, u"--align"_qs, u"right"_qs,
                                       u"--widthtype"_qs, u"request"_qs, u"--height"_qs, u"32"_qs});
        if (!m_trayer->waitForStarted(5000))
            return false;
        return QTest::qWaitFor(
            [] {
                return QSystemTrayIcon::isSystemTrayAvailable() &&
                       !Run(u"xdotool"_qs,
                            {u"search"_qs, u"--onlyvisible"_qs, u"--class"_qs, u"trayer"_qs})
                            .trimmed()
                            .isEmpty();
            },
            30000);
    }
    bool StopTrayer() {
        if (m_trayer) {
            m_trayer->kill();
            m_trayer->waitForFinished(5000);
        }
        return QTest::qWaitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, 10000);
    }

    struct Window {
        QWidget widget;
        TCoolTrayIcon* tray = new TCoolTrayIcon(&widget);
        Window() {
            widget.resize(300, 200);
            widget.show();
            tray->SetMinimizeToTray(true);
            tray->SetIconVisible(true);
            QObject::connect(tray, &TCoolTrayIcon::OnMouseDown, &widget,
                             [this] { Foreground::bring(widget); });
        }
        [[nodiscard]] QPoint IconCentre() const { return IconOnScreen().center(); }
    };

private Q_SLOTS:
    void initTestCase() {
        if (!g_haveDisplay)
            QSKIP("Xvfb could not be started");
        if (!StartWindowManager())
            QSKIP("the window manager openbox could not be started");
        if (!StartTrayer())
            QSKIP("the tray host trayer could not be started");
    }
    void cleanupTestCase() {
        QVERIFY(StopTrayer());
        if (m_windowManager) {
            m_windowManager->terminate();
            m_windowManager->waitForFinished(5000);
        }
    }

    void iconShowsInTheTray() {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(IconInTray(), 10000);
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        // Embedded in trayer's panel at the top right, not at the origin.
        QVERIFY2(IconOnScreen().left() > 500, qPrintable(QString::number(IconOnScreen().left())));
    }

    void minimiseHidesAndAnyButtonBringsBack_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("left, normal") << 1 << false;
        QTest::newRow("right, normal") << 3 << false;
        QTest::newRow("middle, normal") << 2 << false;
        QTest::newRow("left, maximised") << 1 << true;
        QTest::newRow("right, maximised") << 3 << true;
    }
    void minimiseHidesAndAnyButtonBringsBack() {
        QFETCH(int, button);
        QFETCH(bool, maximised);
        Window w;
        // Maximised once the window manager has taken the window in, so that
        // its answer to the first showing cannot undo the maximising.
        QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
        QTest::qWait(300);
        if (maximised)
            w.widget.showMaximized();
        QTRY_COMPARE(MaximisedOnServer(w.widget), maximised);
        QTRY_COMPARE(w.widget.isMaximized(), maximised);
        QTRY_VERIFY_WITH_TIMEOUT(IconInTray(), 10000);
        QSignalSpy minimised(w.tray, &TCoolTrayIcon::OnMinimizeToTray);
        QSignalSpy pressed(w.tray, &TCoolTrayIcon::OnMouseDown);

        // Twice: each minimise goes to the tray, each press comes back.
        for (int round = 0; round < 2; ++round) {
            w.widget.showMinimized();
            QTRY_VERIFY(!w.widget.isVisible());
            QCOMPARE(minimised.count(), round + 1);
            QTRY_VERIFY(!MappedOnServer(w.widget));
            QVERIFY(w.tray->IconVisible());

            // Apart, so that the second round's press is no double-click.
            QTest::qWait(QApplication::doubleClickInterval() + 100);
            Press(w.IconCentre(), button);
            QTRY_VERIFY(w.widget.isVisible());
            QCOMPARE(pressed.count(), round + 1);
            QTRY_VERIFY(MappedOnServer(w.widget));
            QTRY_COMPARE(MaximisedOnServer(w.widget), maximised);
            QTRY_VERIFY(!w.widget.isMinimized());
            QTRY_COMPARE(w.widget.isMaximized(), maximised);
            QTest::qWait(500); // as a person would, before minimising again
        }
    }

    // A window that waits on a box (shown as exec() shows it: modal to the
    // whole program), minimised with it or covered by another program's
    // window: a press on the icon brings back both, the box in front and
    // focused, and the box answers its keys. A box over a dialog comes back
    // over it, and the dialog answers once the box is gone.
    void boxComesBackWithItsWindow_data() {
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<bool>("overDialog");
        QTest::newRow("minimised with its box") << true << false;
        QTest::newRow("covered") << false << false;
        QTest::newRow("minimised, a box over a dialog") << true << true;
    }
    void boxComesBackWithItsWindow() {
        QFETCH(bool, minimised);
        QFETCH(bool, overDialog);
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(IconInTray(), 10000);
        QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
        const auto showModal = [](QWidget& box) {
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            QTRY_VERIFY(MappedOnServer(box));
            QTRY_COMPARE(ActiveOnServer(), box.winId());
            QTest::qWait(300); // the window manager places the box
        };
        QMessageBox dialog(QMessageBox::Question, u"浏览选择"_qs, u"选择文件"_qs,
                           QMessageBox::Cancel, &w.widget);
        if (overDialog)
            showModal(dialog);
        if (QTest::currentTestFailed())
            return;
        QMessageBox box(QMessageBox::Information, u"提示"_qs, u"保存成功"_qs, QMessageBox::Ok,
                        overDialog ? static_cast<QWidget*>(&dialog) : &w.widget);
        QSignalSpy answered(&box, &QMessageBox::finished);
        showModal(box);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QApplication::activeModalWidget() == &box);

        QProcess cover;
        if (minimised) {
            Run(u"xdotool"_qs, {u"windowminimize"_qs, QString::number(w.widget.winId())});
            QTRY_VERIFY(!w.widget.isVisible());
            QTRY_VERIFY(!MappedOnServer(box));
        } else {
            const QRect area = w.widget.frameGeometry().adjusted(-50, -50, 50, 50);
            cover.start(u"xmessage"_qs, {u"-geometry"_qs,
                                         QStringLiteral("%1x%2+%3+%4")
                                             .arg(area.width())
                                             .arg(area.height())
                                             .arg(std::max(0, area.x()))
                                             .arg(std::max(0, area.y())),
                                         u"covering"_qs});
            QVERIFY(cover.waitForStarted(5000));
            QTRY_VERIFY(!TopmostOnServer(box.winId()));
            QTRY_VERIFY(ActiveOnServer() != box.winId());
        }

        QTest::qWait(QApplication::doubleClickInterval() + 100);
        Press(w.IconCentre(), 1);
        QTRY_VERIFY(MappedOnServer(w.widget));
        if (overDialog)
            QTRY_VERIFY(MappedOnServer(dialog));
        QTRY_VERIFY(MappedOnServer(box));
        QTRY_VERIFY(TopmostOnServer(box.winId()));
        QTRY_COMPARE(ActiveOnServer(), box.winId());
        QVERIFY(answered.isEmpty());
        Run(u"xdotool"_qs, {u"key"_qs, u"Return"_qs});
        QTRY_COMPARE(answered.count(), 1);
        QCOMPARE(answered.at(0).at(0).toInt(), int(QMessageBox::Ok));
        QVERIFY(w.widget.isVisible());
        if (overDialog) {
            QSignalSpy dialogAnswered(&dialog, &QMessageBox::finished);
            QTRY_COMPARE(ActiveOnServer(), dialog.winId());
            Run(u"xdotool"_qs, {u"key"_qs, u"Escape"_qs});
            QTRY_COMPARE(dialogAnswered.count(), 1);
        }
        if (cover.state() != QProcess::NotRunning) {
            cover.kill();
            cover.waitForFinished(5000);
        }
    }

    // An error while the window is in the tray (a tick's): its box belongs
    // to the window, and a press on the icon brings both back, the box in
    // front.
    void errorBoxInTheTrayComesBackWithTheWindow() {
        Window w;
        ErrorGuard::setOwnerWindow(&w.widget);
        const auto unset = qScopeGuard([] { ErrorGuard::setOwnerWindow(nullptr); });
        QTRY_VERIFY_WITH_TIMEOUT(IconInTray(), 10000);
        QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
        Run(u"xdotool"_qs, {u"windowminimize"_qs, QString::number(w.widget.winId())});
        QTRY_VERIFY(!w.widget.isVisible());
        QVERIFY(!QApplication::activeWindow());

        QTimer::singleShot(0, &w.widget, [&w] {
            QWidget* box = QApplication::activeModalWidget();
            const auto close = qScopeGuard([&box] {
                if (QApplication::activeModalWidget() == box && box)
                    box->close();
            });
            QVERIFY(box);
            QCOMPARE(box->parentWidget(), &w.widget);
            QTest::qWait(QApplication::doubleClickInterval() + 300);
            Press(w.IconCentre(), 1);
            QTRY_VERIFY(MappedOnServer(w.widget));
            QTRY_VERIFY(MappedOnServer(*box));
            QTRY_VERIFY(TopmostOnServer(box->winId()));
            QTRY_COMPARE(ActiveOnServer(), box->winId());
            Run(u"xdotool"_qs, {u"key"_qs, u"Return"_qs});
            QTRY_VERIFY(!QApplication::activeModalWidget());
        });
        ErrorGuard::show(u"无法写入文件 timer.ini"_qs);
        QVERIFY(w.widget.isVisible());
    }

    void hiddenWindowStaysOffTheScreen() {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(IconInTray(), 10000);
        w.widget.showMinimized();
        QTRY_VERIFY(!w.widget.isVisible());
        QTest::qWait(300);
        QVERIFY(!MappedOnServer(w.widget));
    }

    void doubleClickFiresOnce_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << 1;
        QTest::newRow("right") << 3;
    }
    void doubleClickFiresOnce() {
        QFETCH(int, button);
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(IconInTray(), 10000);
        QSignalSpy pressed(w.tray, &TCoolTrayIcon::OnMouseDown);
        Press(w.IconCentre(), button, 2);
        QTRY_COMPARE(pressed.count(), 1);
        QTest::qWait(500);
        QCOMPARE(pressed.count(), 1);
        // Two presses far enough apart are two presses.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        Press(w.IconCentre(), button);
        QTRY_COMPARE(pressed.count(), 2);
    }

    void pressWhileShownChangesNothing() {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(IconInTray(), 10000);
        QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
        QTest::qWait(300); // the window manager places the window
        QSignalSpy pressed(w.tray, &TCoolTrayIcon::OnMouseDown);
        const QRect before = w.widget.geometry();
        Press(w.IconCentre(), 1);
        QTRY_COMPARE(pressed.count(), 1);
        QVERIFY(w.widget.isVisible());
        QCOMPARE(w.widget.windowState() & ~Qt::WindowActive, Qt::WindowNoState);
        QCOMPARE(w.widget.geometry(), before);
    }

    void disabledIconIgnoresPresses() {
        Window w;
        w.tray->SetEnabled(false);
        QTRY_VERIFY_WITH_TIMEOUT(IconInTray(), 10000);
        QSignalSpy pressed(w.tray, &TCoolTrayIcon::OnMouseDown);
        Press(w.IconCentre(), 1);
        QTest::qWait(500);
        QCOMPARE(pressed.count(), 0);
    }

    // With closing to the tray on, a close from the window manager hides the
    // window into the icon instead of closing it, and a press brings it
    // back; a close the program asks for closes it. Off, the window manager
    // closes it as ever.
    void closeFromTheDesktopHidesToTheTray_data() {
        QTest::addColumn<bool>("closeToTray");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void closeFromTheDesktopHidesToTheTray() {
        QFETCH(bool, closeToTray);
        struct Counted : QWidget {
            int closes{0};
            void closeEvent(QCloseEvent* event) override {
                ++closes;
                QWidget::closeEvent(event);
            }
        } widget;
        widget.resize(300, 200);
        auto* tray = new TCoolTrayIcon(&widget);
        tray->SetIconVisible(true);
        tray->setCloseToTray(closeToTray);
        QObject::connect(tray, &TCoolTrayIcon::OnMouseDown, &widget,
                         [&widget] { Foreground::bring(widget); });
        widget.show();
        QTRY_VERIFY_WITH_TIMEOUT(IconInTray(), 10000);
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTest::qWait(300); // the window manager places the window
        QSignalSpy hidden(tray, &TCoolTrayIcon::OnMinimizeToTray);
        Run(u"python3"_qs, {QStringLiteral(CLOSE_WINDOW_SCRIPT), QString::number(widget.winId())});
        QTRY_VERIFY(!widget.isVisible());
        QTRY_VERIFY(!MappedOnServer(widget));
        QCOMPARE(widget.closes, closeToTray ? 0 : 1);
        QCOMPARE(hidden.count(), closeToTray ? 1 : 0);
        if (!closeToTray)
            return;
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        Press(IconOnScreen().center(), 1);
        QTRY_VERIFY(widget.isVisible());
        QTRY_VERIFY(MappedOnServer(widget));
        QTest::qWait(300);
        QVERIFY(widget.close());
        QCOMPARE(widget.closes, 1);
        QVERIFY(!widget.isVisible());
    }

    void closingRemovesTheIcon() {
        QString iconId;
        {
            Window w;
            QTRY_VERIFY_WITH_TIMEOUT(IconInTray(), 10000);
            iconId = u"0x"_qs + QString::number(IconWindow()->winId(), 16);
            QVERIFY(Run(u"xwininfo"_qs, {u"-root"_qs, u"-tree"_qs}).contains(iconId));
        }
        QTRY_VERIFY(!Run(u"xwininfo"_qs, {u"-root"_qs, u"-tree"_qs}).contains(iconId));
        QVERIFY(!IconWindow());
    }

    void iconComesBackWhenTheTrayRestarts() {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(IconInTray(), 10000);
        w.widget.showMinimized();
        QTRY_VERIFY(!w.widget.isVisible());

        QVERIFY(StopTrayer());
        QVERIFY(StartTrayer());
        QTRY_VERIFY_WITH_TIMEOUT(IconInTray(), 10000);
        Press(w.IconCentre(), 1);
        QTRY_VERIFY(w.widget.isVisible());
    }
};

int main(int argc, char** argv) {
    // The icon goes to the X11 tray host, never to a desktop's bus.
    return RunOnXvfb<TestTCoolTrayIconX11>(argc, argv, g_haveDisplay, [] {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    });
}

#include "test_tcooltrayicon_x11.moc"
