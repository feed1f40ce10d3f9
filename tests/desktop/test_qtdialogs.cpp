#include "iprogressjob.h"
#include "qtdialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

using namespace announcer;

namespace {

//! A job the test moves by hand; a cancel ends it a little later, from
//! another thread, as real work takes a moment to stop.
class ManualJob final : public IProgressJob {
public:
    explicit ManualJob(qint64 total)
        : m_total{total} {}
    ~ManualJob() override {
        if (m_stopper.joinable())
            m_stopper.join();
    }
    [[nodiscard]] qint64 Total() const override { return m_total; }
    [[nodiscard]] qint64 Done() const override { return done; }
    [[nodiscard]] bool Finished() const override { return finished; }
    void Cancel() override {
        if (++cancels > 1)
            return;
        m_stopper = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            finished = true;
        });
    }

    std::atomic<qint64> done{0};
    std::atomic<bool> finished{false};
    int cancels{0};

private:
    qint64 m_total;
    std::thread m_stopper;
};

//! The progress box on screen, if one is.
QDialog* VisibleBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

class TestQtDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A job that ends within a moment finishes without a box ever showing.
    void quickJobShowsNoBox() {
        QWidget owner;
        owner.show();
        ManualJob job(10);
        QTimer::singleShot(100, [&] { job.finished = true; });
        bool seen = false;
        QTimer watch;
        watch.callOnTimeout([&] { seen = seen || VisibleBox(); });
        watch.start(10);
        QtDialogs dialogs;
        QVERIFY(dialogs.RunProgress(&owner, u"T"_qs, u"%1 / %2"_qs, job));
        QVERIFY(!seen);
        QCOMPARE(job.cancels, 0);
    }

    // A long job: the modal box shows how far it is while timers go on
    // firing; 取消 cancels the job once, and the call returns when the job
    // has stopped, with the box gone. A job that completes returns true.
    void longJobShowsProgressAndCancels() {
        QWidget owner;
        owner.show();
        ManualJob job(20000);
        job.done = 5000;
        int ticks = 0;
        QTimer clock;
        clock.callOnTimeout([&] { ++ticks; });
        clock.start(50);
        QString title, text, cancelText;
        int value = -1, maximum = -1;
        bool modal = false;
        QTimer::singleShot(700, [&] {
            QDialog* box = VisibleBox();
            if (!box) {
                job.finished = true; // no box to cancel from: end, and fail below
                return;
            }
            title = box->windowTitle();
            modal = QApplication::activeModalWidget() == box;
            text = box->findChild<QLabel*>()->text();
            value = box->findChild<QProgressBar*>()->value();
            maximum = box->findChild<QProgressBar*>()->maximum();
            auto* cancel = box->findChild<QPushButton*>();
            cancelText = cancel->text();
            QTest::mouseClick(cancel, Qt::LeftButton);
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        QtDialogs dialogs;
        QVERIFY(!dialogs.RunProgress(&owner, u"正在转换"_qs, u"已转换 %1 / %2 字"_qs, job));
        QVERIFY(job.finished);
        QCOMPARE(job.cancels, 1);
        QCOMPARE(title, u"正在转换"_qs);
        QCOMPARE(cancelText, u"取消"_qs);
        QVERIFY(modal);
        QCOMPARE(text, u"已转换 5000 / 20000 字"_qs);
        QCOMPARE(value, 5000);
        QCOMPARE(maximum, 20000);
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QVERIFY(!VisibleBox());

        ManualJob done(100);
        bool shown = false;
        QTimer::singleShot(600, [&] {
            shown = VisibleBox();
            done.finished = true;
        });
        QVERIFY(dialogs.RunProgress(&owner, u"T"_qs, u"%1 / %2"_qs, done));
        QVERIFY(shown);
        QVERIFY(!VisibleBox());
    }

    // The application quitting while the box is up ends its loop: the job
    // is cancelled and has stopped by the time the call returns.
    void quitWhileRunningCancels() {
        QWidget owner;
        owner.show();
        ManualJob job(100);
        QTimer::singleShot(500, [] { QCoreApplication::exit(0); });
        QtDialogs dialogs;
        QVERIFY(!dialogs.RunProgress(&owner, u"T"_qs, u"%1 / %2"_qs, job));
        QCOMPARE(job.cancels, 1);
        QVERIFY(job.finished);
    }
};

QTEST_MAIN(TestQtDialogs)
#include "test_qtdialogs.moc"
