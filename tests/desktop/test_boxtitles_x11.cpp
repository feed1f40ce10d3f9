// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorguard.h"
#include "iprogressjob.h"
#include "qtdialogs.h"
#include "xvfbserver.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>

using namespace announcer;

namespace {

// Handed to RunOnXvfb in main and read in initTestCase; while it is false the whole test is
// skipped, not failed.
bool g_haveDisplay = false;

const QString AppTitle = u"朔岚播报台 V1.1.0.1015"_qs;

//! A job that runs until it is cancelled.
class EndlessJob final : public IProgressJob {
public:
    // The progress stands still at 3 of 10, so nothing but cancel() can end this job.
    [[nodiscard]] qint64 total() const override { return 10; }
    [[nodiscard]] qint64 done() const override { return 3; }
    [[nodiscard]] bool finished() const override { return m_finished; }
    void cancel() override { m_finished = true; }

private:
    std::atomic<bool> m_finished{false};
};

//! The title the X server holds for a window (_NET_WM_NAME), as a window
//! manager and the taskbar show it.
QString XTitle(WId window) {
    QProcess xprop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Under a locale without UTF-8, xprop prints the Chinese characters as escapes and no title
    // would match.
    env.insert(u"LC_ALL"_qs, u"C.UTF-8"_qs);
    xprop.setProcessEnvironment(env);
    xprop.start(u"xprop"_qs, {u"-id"_qs, QString::number(window), u"_NET_WM_NAME"_qs});
    // Failures come back as readable text, so they appear in the message of the comparison that
    // then fails.
    if (!xprop.waitForFinished(10000))
        return u"(xprop did not answer)"_qs;
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    // xprop prints the title in quotes after the property name. Cutting at the first and the last
    // quote keeps quotes that are part of the title.
    const qsizetype first = out.indexOf(u'"');
    const qsizetype last = out.lastIndexOf(u'"');
    // An empty title gives last = first + 1 and passes this check; a single quote gives last =
    // first and is reported.
    if (first < 0 || last <= first)
        return u"(no title: "_qs + out + u')';
    return out.mid(first + 1, last - first - 1);
}

} // namespace

// Every box and dialog the program shows carries exactly its own title on the
// screen: the platform appends nothing (no " — " and the application's title).
class TestBoxTitlesX11 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        if (!g_haveDisplay)
            QSKIP("Xvfb could not be started");
        ErrorGuard::setApplicationTitle(AppTitle);
    }

    void titles_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("title"); // empty: the dialog's own title, whatever it is
        QTest::newRow("information box") << "info" << u"提示"_qs;
        QTest::newRow("error box") << "error" << AppTitle;
        QTest::newRow("progress box") << "progress" << u"正在转换"_qs;
        // The file dialogs choose their own title, so the empty entry makes titles() compare the
        // screen with the widget's windowTitle().
        QTest::newRow("open dialog") << "open" << QString();
        QTest::newRow("save dialog") << "save" << QString();
    }
    void titles() {
        QFETCH(QString, what);
        QFETCH(QString, title);
        QWidget owner;
        owner.setWindowTitle(AppTitle);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // Retried, because the title reaches the X server some time after the window is shown.
        QTRY_COMPARE(XTitle(owner.winId()), AppTitle);

        QtDialogs dialogs;
        QTemporaryDir dir;
        QString widgetTitle;
        QString shown;
        QTimer poll;
        poll.setInterval(50);
        // The calls in the table below block until their dialog closes, so the dialog has to be
        // read from a timer that is started beforehand and fires inside the dialog's own event
        // loop.
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QDialog*>(w);
                // Waits for an exposed window, so that the X server knows it before xprop asks for
                // its id.
                if (!d || !d->isVisible() || !d->windowHandle() || !d->windowHandle()->isExposed())
                    continue;
                poll.stop();
                widgetTitle = d->windowTitle();
                shown = XTitle(d->winId());
                // Closing the dialog lets the blocked call return. For the progress box this has
                // to lead to job.cancel(), or the job would never finish.
                d->reject();
                return;
            }
        });
        poll.start();
        EndlessJob job;
        const std::map<QString, std::function<void()>> show{
            {u"info"_qs, [&] { dialogs.ShowInfo(&owner, u"提示"_qs, u"文本"_qs); }},
            {u"error"_qs, [&] { ErrorGuard::show(u"错误"_qs); }},
            {u"progress"_qs,
             [&] { dialogs.runProgress(&owner, u"正在转换"_qs, u"%1/%2"_qs, job); }},
            {u"open"_qs, [&] { dialogs.getOpenFileName(&owner, dir.path(), u"*.wav|*.wav"_qs); }},
            {u"save"_qs,
             [&] { dialogs.getSaveFileName(&owner, dir.path(), u"*.wav|*.wav"_qs, {}); }},
        };
        // The table merely stores the calls; the one picked here runs, and it returns after the
        // timer has closed the dialog.
        show.at(what)();
        QVERIFY2(!shown.isEmpty(), "no dialog came up");
        QCOMPARE(shown, title.isEmpty() ? widgetTitle : title);
        // Also catches a suffix that is already in the widget's own title, which the comparison
        // above would accept for the file dialogs.
        QVERIFY2(!shown.contains(u" — "_qs), qPrintable(shown));
        // Showing a box must leave the owner's title as it was.
        QCOMPARE(XTitle(owner.winId()), AppTitle);
    }
};

int main(int argc, char** argv) {
    return RunOnXvfb<TestBoxTitlesX11>(argc, argv, g_haveDisplay);
}

#include "test_boxtitles_x11.moc"
