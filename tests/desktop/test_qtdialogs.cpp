// SPDX-License-Identifier: GPL-3.0-or-later
#include "iprogressjob.h"
#include "qtdialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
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
    [[nodiscard]] qint64 total() const override { return m_total; }
    [[nodiscard]] qint64 done() const override { return doneSoFar; }
    [[nodiscard]] bool finished() const override { return hasFinished; }
    void cancel() override {
        if (++cancels > 1)
            return;
        m_stopper = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            hasFinished = true;
        });
    }

    std::atomic<qint64> doneSoFar{0};
    std::atomic<bool> hasFinished{false};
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

//! What a file dialog showed: its folder, the name offered, and the filter
//! texts of its type box.
struct FileDialogSeen {
    QString folder;
    QString name;
    QStringList filters;
};

//! Reads the file dialog that opens next, then closes it with Cancel.
void WatchFileDialog(FileDialogSeen& seen) {
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            WatchFileDialog(seen); // not up yet
            return;
        }
        seen.folder = dialog->directory().absolutePath();
        if (auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs))
            seen.name = name->text();
        auto* types = dialog->findChild<QComboBox*>(u"fileTypeCombo"_qs);
        for (int i = 0; types && i < types->count(); ++i)
            seen.filters << types->itemText(i);
        dialog->reject();
    });
}

} // namespace

class TestQtDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each filter entry shows its description once; the save dialog offers
    // the last name in the folder it was chosen in, and the initial folder
    // when that folder is gone or the name has none.
    void fileDialogs() {
        QTemporaryDir dir;
        const QString initial = dir.filePath(u"tool/自定义"_qs);
        const QString elsewhere = dir.filePath(u"其他"_qs);
        QVERIFY(QDir().mkpath(initial) && QDir().mkpath(elsewhere));
        QtDialogs dialogs;
        struct Case {
            QString lastName, folder, name;
        };
        const QList<Case> cases{{{}, initial, {}},
                                {elsewhere + u"/欢迎.wav"_qs, elsewhere, u"欢迎.wav"_qs},
                                {dir.filePath(u"gone/旧"_qs), initial, u"旧"_qs},
                                {u"名字"_qs, initial, u"名字"_qs}};
        for (const Case& c : cases) {
            FileDialogSeen seen;
            WatchFileDialog(seen);
            QCOMPARE(dialogs.getSaveFileName(nullptr, initial, u"Wave files(*.wav)|*.wav"_qs,
                                             c.lastName),
                     QString());
            QCOMPARE(seen.filters, QStringList{u"Wave files(*.wav)"_qs});
            QCOMPARE(seen.folder, c.folder);
            QCOMPARE(seen.name, c.name);
        }
        FileDialogSeen seen;
        WatchFileDialog(seen);
        QCOMPARE(
            dialogs.getOpenFileName(nullptr, elsewhere, u"*.wav;*.wma;*.mp3|*.wav;*.wma;*.mp3"_qs),
            QString());
        QCOMPARE(seen.filters, QStringList{u"*.wav;*.wma;*.mp3"_qs});
        QCOMPARE(seen.folder, elsewhere);
    }

    // The question before a file is replaced names the file and asks in
    // Chinese; 是 answers true, and 否, Esc and Enter (否 is the default)
    // answer false.
    void confirmReplace() {
        QWidget owner;
        owner.show();
        QtDialogs dialogs;
        const QString file = u"/srv/语音/欢迎.wav"_qs;
        struct Answer {
            const char* how;
            bool replaced;
        };
        for (const Answer answer : {Answer{"是", true}, Answer{"否", false},
                                    Answer{"Escape", false}, Answer{"Return", false}}) {
            QString title, text;
            QStringList buttons;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                title = box->windowTitle();
                text = box->text();
                for (QAbstractButton* b : box->buttons())
                    buttons << b->text();
                const QString how = QString::fromUtf8(answer.how);
                if (how == u"Escape"_qs)
                    QTest::keyClick(box, Qt::Key_Escape);
                else if (how == u"Return"_qs)
                    QTest::keyClick(box, Qt::Key_Return);
                else
                    for (QAbstractButton* b : box->buttons())
                        if (b->text().startsWith(how))
                            QTest::mouseClick(b, Qt::LeftButton);
            });
            QCOMPARE(dialogs.confirmReplace(&owner, file), answer.replaced);
            QCOMPARE(title, u"确认另存为"_qs);
            QCOMPARE(text, u"“/srv/语音/欢迎.wav”已存在。\n要替换它吗？"_qs);
            buttons.sort();
            QCOMPARE(buttons, (QStringList{u"否(&N)"_qs, u"是(&Y)"_qs}));
        }
    }

    // A job that ends within a moment finishes without a box ever showing.
    void quickJobShowsNoBox() {
        QWidget owner;
        owner.show();
        ManualJob job(10);
        QTimer::singleShot(100, [&] { job.hasFinished = true; });
        bool seen = false;
        QTimer watch;
        watch.callOnTimeout([&] { seen = seen || VisibleBox(); });
        watch.start(10);
        QtDialogs dialogs;
        QVERIFY(dialogs.runProgress(&owner, u"T"_qs, u"%1 / %2"_qs, job));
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
        job.doneSoFar = 5000;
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
                job.hasFinished = true; // no box to cancel from: end, and fail below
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
        QVERIFY(!dialogs.runProgress(&owner, u"正在转换"_qs, u"已转换 %1 / %2 字"_qs, job));
        QVERIFY(job.hasFinished);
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
            done.hasFinished = true;
        });
        QVERIFY(dialogs.runProgress(&owner, u"T"_qs, u"%1 / %2"_qs, done));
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
        QVERIFY(!dialogs.runProgress(&owner, u"T"_qs, u"%1 / %2"_qs, job));
        QCOMPARE(job.cancels, 1);
        QVERIFY(job.hasFinished);
    }
};

QTEST_MAIN(TestQtDialogs)
#include "test_qtdialogs.moc"
