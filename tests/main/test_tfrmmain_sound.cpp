// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiooutputdialog.h"
#include "audiooutputsetting.h"
#include "cornerwidget.h"
#include "fakesoundfileengine.h"
#include "mainwindowfixture.h"
#include "mediarouter.h"
#include "playlog.h"
#include "playlogfiledelegate.h"
#include "playlogmodel.h"
#include "playlogviewer.h"
#include "testfiles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace announcer;

//! The sound output setting and the play log's viewer on the real window.
class TestTFrmMainSound : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so the tests share one settings folder, which is removed
    // at the end.
    QTemporaryDir m_config;

    // Finds the dialog among the window's children instead of taking it from a call, so the same
    // code serves dialogs that open at once and those that come later. A closed dialog still
    // waiting for its deletion is such a child too, and findChild could return it in place of the
    // new one.
    template <class Dialog> Dialog* openDialog(TFrmMain& window, const QKeySequence& keys) {
        // A dialog closed before is gone first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::keySequence(&window, keys);
        Dialog* dialog = nullptr;
        // QTRY_VERIFY leaves its function with a plain return, which a function with a result
        // cannot do, hence the lambda. It also runs the event loop while it waits. On a timeout
        // the failure is recorded and the pointer returned is null.
        [&] { QTRY_VERIFY((dialog = window.findChild<Dialog*>())); }();
        return dialog;
    }

private Q_SLOTS:
    void initTestCase() {
        // The user's settings go to a folder of the test's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
    }

    void soundOutputIsChosenAndKept() {
        AudioOutputSetting::save(u"pulse/amp"_qs);
        MainWindowFixture f;
        auto window = f.Make();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(f.engine->currentAudioDevice(), u"pulse/amp"_qs);

        auto* dialog = openDialog<AudioOutputDialog>(*window, QKeySequence(u"Ctrl+Shift+O"_qs));
        QComboBox* devices = dialog->devices();
        QStringList shown;
        for (int i = 0; i < devices->count(); ++i)
            shown << devices->itemText(i);
        QCOMPARE(shown, (QStringList{"系统默认", "Amplifier", "Headset"}));
        QCOMPARE(devices->currentText(), u"Amplifier"_qs);
        devices->setCurrentIndex(2);
        dialog->accept();
        QCOMPARE(f.engine->currentAudioDevice(), u"pulse/headset"_qs);
        QCOMPARE(AudioOutputSetting::load(), u"pulse/headset"_qs);

        // Unplugged since: still chosen, shown as not connected; cancel keeps it.
        f.engine->devices.removeLast();
        dialog = openDialog<AudioOutputDialog>(*window, QKeySequence(u"Ctrl+Shift+O"_qs));
        QCOMPARE(dialog->devices()->currentText(), u"pulse/headset（未连接）"_qs);
        dialog->reject();
        QCOMPARE(AudioOutputSetting::load(), u"pulse/headset"_qs);
    }

    // Outputs of one description (two cards of one make) are told apart by
    // their names; the others are shown as they are.
    void outputsOfOneDescriptionAreToldApart() {
        AudioOutputSetting::save(u"auto"_qs);
        MainWindowFixture f;
        auto window = f.Make();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        f.engine->devices = {{u"auto"_qs, u"Autoselect device"_qs},
                             {u"pulse/usb-1"_qs, u"USB Audio"_qs},
                             {u"pulse/hall"_qs, u"Hall"_qs},
                             {u"pulse/usb-2"_qs, u"USB Audio"_qs}};
        auto* dialog = openDialog<AudioOutputDialog>(*window, QKeySequence(u"Ctrl+Shift+O"_qs));
        QStringList shown;
        for (int i = 0; i < dialog->devices()->count(); ++i)
            shown << dialog->devices()->itemText(i);
        QCOMPARE(shown,
                 (QStringList{"系统默认", "USB Audio（usb-1）", "Hall", "USB Audio（usb-2）"}));
        dialog->reject();
    }

    // The outputs are the sound file engine's: opening the dialog lists
    // them without loading the full media engine, and the choice reaches
    // both engines (the full one when it comes).
    void theOutputListDoesNotLoadTheMediaEngine() {
        AudioOutputSetting::save(u"auto"_qs);
        auto sound = std::make_unique<FakeSoundFileEngine>();
        FakeSoundFileEngine* soundEngine = sound.get();
        auto router = std::make_unique<MediaRouter>(std::move(sound), nullptr);
        MediaRouter& r = *router;
        int loads = 0;
        r.setFullEngineLoader([&] { ++loads; });
        MainWindowFixture f;
        f.mediaEngine = std::move(router);
        auto window = f.Make();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        auto* dialog = openDialog<AudioOutputDialog>(*window, QKeySequence(u"Ctrl+Shift+O"_qs));
        QCOMPARE(soundEngine->listings, 1);
        QComboBox* devices = dialog->devices();
        QStringList shown;
        for (int i = 0; i < devices->count(); ++i)
            shown << devices->itemText(i);
        QCOMPARE(shown, (QStringList{"系统默认", "Amplifier", "Headset"}));
        devices->setCurrentIndex(1);
        dialog->accept();
        QCOMPARE(loads, 0);
        QCOMPARE(soundEngine->currentAudioDevice(), u"pulse/amp"_qs);
        QCOMPARE(r.fullEngine().currentAudioDevice(), u"pulse/amp"_qs);
    }

    // The list comes while the dialog is open; until then the dialog says it
    // is looking. A saved output that is gone is kept, and the dialog says
    // the default plays. The test sound plays on the output selected.
    void theDialogWaitsForTheListAndTriesAnOutput() {
        AudioOutputSetting::save(u"pulse/gone"_qs);
        MainWindowFixture f;
        auto window = f.Make();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        f.engine->listsLater = true;
        auto* dialog = openDialog<AudioOutputDialog>(*window, QKeySequence(u"Ctrl+Shift+O"_qs));
        QVERIFY(!dialog->listed());
        QCOMPARE(dialog->devices()->count(), 1);
        QVERIFY(!dialog->devices()->isEnabled());
        QCOMPARE(dialog->note()->text(), u"正在查找声音设备…"_qs);
        f.engine->AnswerList();
        QVERIFY(dialog->listed());
        QCOMPARE(dialog->devices()->count(), 4);
        QCOMPARE(dialog->devices()->currentText(), u"pulse/gone（未连接）"_qs);
        QVERIFY(dialog->note()->text().contains(u"pulse/gone"_qs));
        QVERIFY(dialog->note()->text().contains(u"系统默认"_qs));

        dialog->devices()->setCurrentIndex(2);
        QTest::mouseClick(dialog->testButton(), Qt::LeftButton);
        QCOMPARE(f.engine->testSounds, QStringList{u"pulse/headset"_qs});
        QCOMPARE(dialog->note()->text(), u"正在播放测试声音…"_qs);
        f.engine->FinishTestSound(false);
        QCOMPARE(dialog->note()->text(), u"这个声音设备没有播放测试声音。"_qs);
        QTest::mouseClick(dialog->testButton(), Qt::LeftButton);
        f.engine->FinishTestSound(true);
        QCOMPARE(dialog->note()->text(), u"测试声音已播放。"_qs);
        dialog->reject();
        QCOMPARE(AudioOutputSetting::load(), u"pulse/gone"_qs);
    }

    void playLogViewer() {
        AudioOutputSetting::save(u"auto"_qs);
        MainWindowFixture f;
        auto window = f.Make();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        PlayLog& log = f.core->playLog();
        const auto at = [](const char* text) {
            return QDateTime::fromString(QString::fromLatin1(text), u"yyyy-MM-dd HH:mm:ss"_qs);
        };
        log.append(
            {at("2026-11-30 22:00:00"), PlayOrigin::Schedule, PlayOutcome::Played, u"/a.wav"_qs});
        log.append(
            {at("2026-12-01 08:00:00"), PlayOrigin::Schedule, PlayOutcome::Missed, u"/b.wav"_qs});
        log.append({at("2026-12-01 09:15:00"), PlayOrigin::VoiceList, PlayOutcome::FileMissing,
                    u"/c.wav"_qs});

        auto* viewer = openDialog<PlayLogViewer>(*window, QKeySequence(u"Ctrl+L"_qs));
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QAbstractItemModel* lines = viewer->list()->model();
        QTRY_VERIFY(!viewer->model()->loading());
        QCOMPARE(lines->rowCount(), 3);
        QCOMPARE(lines->index(0, 0).data().toString(), u"2026-12-01 09:15:00"_qs);
        QCOMPARE(lines->index(0, 2).data().toString(), u"文件不存在"_qs);
        QCOMPARE(viewer->dayFilter()->count(), 3); // all days, 12-01, 11-30
        QCOMPARE(viewer->status()->text(), u"3 条"_qs);
        viewer->showDay(QDate(2026, 11, 30));
        QCOMPARE(viewer->dayFilter()->currentText(), u"2026-11-30"_qs);
        QCOMPARE(lines->rowCount(), 1);
        auto* copy = viewer->findChild<QPushButton*>(u"copy"_qs);
        copy->click();
        QTRY_COMPARE(QApplication::clipboard()->text(),
                     u"2026-11-30 22:00:00\t定时\t已播放\t/a.wav"_qs);
        QTRY_VERIFY(copy->isEnabled());
        viewer->showDay({});
        copy->click();
        QTRY_COMPARE(QApplication::clipboard()->text().count(u'\n'), 2);
        QCOMPARE(QApplication::clipboard()->text(), viewer->shownText());

        // Opened again from the corner's menu, it is the same viewer; a line
        // written meanwhile shows at once, on top, with its new day.
        log.append({at("2026-12-02 07:00:00"), PlayOrigin::Speech, PlayOutcome::Played, u"hi"_qs});
        QStringList menu;
        for (QAction* action : window->cornerWidget->menu()->actions())
            menu << action->text();
        QVERIFY2(menu.contains(u"声音输出…"_qs), qPrintable(menu.join(u", ")));
        const int entry = menu.indexOf(u"播报记录…"_qs);
        QVERIFY2(entry >= 0, qPrintable(menu.join(u", ")));
        window->cornerWidget->menu()->actions().at(entry)->trigger();
        QCOMPARE(window->findChildren<PlayLogViewer*>().size(), 1);
        QCOMPARE(lines->rowCount(), 4);
        QCOMPARE(lines->index(0, 3).data().toString(), u"hi"_qs);
        QCOMPARE(viewer->dayFilter()->itemText(1), u"2026-12-02"_qs);
        QCOMPARE(viewer->status()->text(), u"4 条"_qs);
    }

    //! A played file's name shows whole: a path too long for its column
    //! loses the start of its folder, never its name.
    void theFileNameShowsWhole() {
        const QFontMetrics metrics(QApplication::font());
        const QString name = u"欢迎光临（早班）.wav"_qs;
        const QString path = u"/home/cafe/.local/share/announcer/voice/问候/"_qs + name;
        const int nameWidth = metrics.horizontalAdvance(name);
        QCOMPARE(PlayLogFileDelegate::elidedPath(metrics, path, name.size(), 2000), path);
        const QString shortened =
            PlayLogFileDelegate::elidedPath(metrics, path, name.size(), nameWidth + 60);
        QVERIFY2(shortened.endsWith(u"/"_qs + name) && shortened.startsWith(u'…'),
                 qPrintable(shortened));
        QVERIFY(metrics.horizontalAdvance(shortened) <= nameWidth + 60);
        // A name wider than the column keeps its start and its extension.
        const QString cut =
            PlayLogFileDelegate::elidedPath(metrics, path, name.size(), nameWidth / 2);
        QVERIFY2(cut.startsWith(u"欢"_qs) && cut.endsWith(u".wav"_qs) && cut.contains(u'…'),
                 qPrintable(cut));
    }

    //! The viewer opened on a year of busy logs (12 months of 100,000 lines)
    //! while schedule entries fall due every 2 seconds, and read again
    //! meanwhile: each entry is heard in its own second, and the viewer
    //! comes to show the whole log with the lines of those plays on top.
    void theViewerNeverStopsTheClock() {
        AudioOutputSetting::save(u"auto"_qs);
        MainWindowFixture f; // the computer's clock and a real timer
        const QDate today = QDate::currentDate();
        constexpr int LinesPerMonth = 100'000;
        qsizetype written = 0; // the current month's only up to yesterday
        for (int m = 0; m < 12; ++m) {
            const QDate month = QDate(today.year(), today.month(), 1).addMonths(-m);
            QFile file(f.exePath + u"log/playlog-"_qs + month.toString(u"yyyy-MM"_qs) + u".txt"_qs);
            QDir().mkpath(f.exePath + u"log"_qs);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const qint64 first = QDateTime(month, QTime(0, 0)).toSecsSinceEpoch();
            const qint64 span = qint64(month.daysInMonth()) * 86'400;
            QByteArray text;
            for (int i = 0; i < LinesPerMonth; ++i) {
                const QDateTime time =
                    QDateTime::fromSecsSinceEpoch(first + span * i / LinesPerMonth);
                if (time.date() >= today)
                    break;
                text += time.toString(u"yyyy-MM-dd HH:mm:ss"_qs).toUtf8() +
                        "\t定时\t已播放\t/voice/" + QByteArray::number(i % 97) + ".wav\n";
                ++written;
            }
            QVERIFY(file.write(text) == text.size());
        }
        // Ten entries, every 2 seconds from 4 seconds on, each its own file.
        QByteArray schedule;
        const QTime start = QTime::currentTime();
        QStringList due;
        for (int i = 0; i < 10; ++i) {
            const QString second = start.addSecs(4 + 2 * i).toString(u"HH:mm:ss"_qs);
            due << second;
            const QString clip =
                f.exePath + u"clip "_qs + QString(second).replace(u':', u'-') + u".wav"_qs;
            WriteFile(clip, "RIFF");
            schedule += '[' + second.toLatin1() + "]\na=" + clip.toUtf8() + '\n';
        }
        if (start.addSecs(30) < start)
            QSKIP("The entries would pass midnight.");
        WriteFile(f.exePath + u"timer.ini"_qs, schedule);

        auto window = f.Make();
        QStringList heard;
        connect(f.engine, &IMediaEngine::mediaChanged, this, [&](const QString& path) {
            if (!path.isEmpty())
                heard << QFileInfo(path).completeBaseName().mid(5).replace(u'-', u':') +
                             u" at "_qs + QTime::currentTime().toString(u"HH:mm:ss"_qs);
        });
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* viewer = openDialog<PlayLogViewer>(*window, QKeySequence(u"Ctrl+L"_qs));
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        // Read again while entries fall due, and a day chosen.
        QTRY_VERIFY_WITH_TIMEOUT(heard.size() >= 2, 20'000);
        viewer->findChild<QPushButton*>(u"reload"_qs)->click();
        QTRY_VERIFY_WITH_TIMEOUT(heard.size() >= 4, 20'000);
        QTRY_VERIFY(viewer->dayFilter()->count() > 2);
        viewer->dayFilter()->setCurrentIndex(2);
        QTRY_VERIFY_WITH_TIMEOUT(heard.size() >= 10, 30'000);
        QStringList expected;
        for (const QString& second : std::as_const(due))
            expected << second + u" at "_qs + second;
        QCOMPARE(heard, expected);

        viewer->showDay({});
        QTRY_VERIFY_WITH_TIMEOUT(!viewer->model()->loading(), 60'000);
        // Every line, and those of the first nine entries, each cut by the next.
        QCOMPARE(viewer->model()->totalLines(), written + 9);
        // The newest: the ninth entry.
        QCOMPARE(viewer->list()->model()->index(0, 2).data().toString(), u"被打断（0.0秒）"_qs);
        QVERIFY(viewer->list()->model()->index(0, 3).data().toString().contains(
            QString(due[8]).replace(u':', u'-')));
        QVERIFY(f.errors.isEmpty());
    }
};

QTEST_MAIN(TestTFrmMainSound)
#include "test_tfrmmain_sound.moc"
