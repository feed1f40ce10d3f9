/*
 * Drives the real main window over fake sound engines, by its key shortcuts and its corner menu,
 * and checks what the dialogs show and what reaches the engines, the saved setting and the
 * clipboard. The output setting lives outside the window, so each test saves the value it needs
 * before it calls Make(); otherwise the choice of an earlier test would carry over. The tests then
 * wait for the window to be active, open a dialog through openDialog, and work on its widgets
 * directly.
 */
#include "audiooutputsetting.h"
#include "cornerwidget.h"
#include "fakesoundfileengine.h"
#include "mediarouter.h"
#include "taudiooutputdialog.h"
#include "testfiles.h"
#include "tfrmmainfixture.h"
#include "tplaylog.h"
#include "tplaylogviewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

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
        // Saved before the window exists, so the check on the engine below proves that start-up
        // applies the setting without any dialog.
        AudioOutputSetting::Save(u"pulse/amp"_qs);
        TFrmMainFixture f;
        auto window = f.Make();
        // Shortcuts are matched against the active window, so keys sent before this could go
        // unnoticed.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(f.engine->CurrentAudioDevice(), u"pulse/amp"_qs);

        auto* dialog = openDialog<TAudioOutputDialog>(*window, QKeySequence(u"Ctrl+Shift+O"_qs));
        QComboBox* devices = dialog->Devices();
        QStringList shown;
        for (int i = 0; i < devices->count(); ++i)
            shown << devices->itemText(i);
        QCOMPARE(shown, (QStringList{"系统默认", "Amplifier", "Headset"}));
        QCOMPARE(devices->currentText(), u"Amplifier"_qs);
        // Index 0 is the system default and 1 the amplifier, so 2 is the headset: accepting must
        // hand "pulse/headset" to the engine and to the setting alike.
        devices->setCurrentIndex(2);
        dialog->accept();
        QCOMPARE(f.engine->CurrentAudioDevice(), u"pulse/headset"_qs);
        QCOMPARE(AudioOutputSetting::Load(), u"pulse/headset"_qs);

        // Unplugged since: still chosen, shown as not connected; cancel keeps it.
        f.engine->devices.removeLast();
        // With the headset gone from the engine's list there is no description to show, so the
        // entry is the saved id with a suffix.
        dialog = openDialog<TAudioOutputDialog>(*window, QKeySequence(u"Ctrl+Shift+O"_qs));
        QCOMPARE(dialog->Devices()->currentText(), u"pulse/headset（未连接）"_qs);
        dialog->reject();
        QCOMPARE(AudioOutputSetting::Load(), u"pulse/headset"_qs);
    }

    // The outputs are the full media engine's: while only the sound file
    // engine is loaded, opening the dialog loads it, and the dialog lists
    // its outputs once it is in; the choice reaches both engines.
    void theOutputListLoadsTheMediaEngine() {
        AudioOutputSetting::Save(u"auto"_qs);
        auto router =
            std::make_unique<MediaRouter>(std::make_unique<FakeSoundFileEngine>(), nullptr);
        // Moving the unique_ptr into the fixture later does not move the router itself, so this
        // reference stays good for the loader and the checks.
        MediaRouter& r = *router;
        FakeMediaEngine* full = nullptr;
        int loads = 0;
        r.SetFullEngineLoader([&] {
            ++loads;
            // The loader returns with no engine in place; it arrives 200 ms later from the event
            // loop, so the dialog has to cope with a load still under way.
            QTimer::singleShot(200, [&] {
                auto engine = std::make_unique<FakeMediaEngine>();
                // The raw pointer is taken before the move gives up ownership.
                full = engine.get();
                r.FullEngine().Attach(std::move(engine));
            });
        });
        TFrmMainFixture f;
        f.mediaEngine = std::move(router);
        auto window = f.Make();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Start-up with "auto" must not load the full engine by itself.
        QCOMPARE(loads, 0);

        auto* dialog = openDialog<TAudioOutputDialog>(*window, QKeySequence(u"Ctrl+Shift+O"_qs));
        QCOMPARE(loads, 1);
        // Checked without waiting: the engine must already be attached when openDialog finds the
        // dialog.
        QVERIFY(full);
        QComboBox* devices = dialog->Devices();
        QStringList shown;
        for (int i = 0; i < devices->count(); ++i)
            shown << devices->itemText(i);
        QCOMPARE(shown, (QStringList{"系统默认", "Amplifier", "Headset"}));
        devices->setCurrentIndex(1);
        dialog->accept();
        QCOMPARE(full->CurrentAudioDevice(), u"pulse/amp"_qs);
        QCOMPARE(r.SoundEngine()->CurrentAudioDevice(), u"pulse/amp"_qs);
    }

    void playLogViewer() {
        AudioOutputSetting::Save(u"auto"_qs);
        TFrmMainFixture f;
        auto window = f.Make();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        TPlayLog& log = *window->PlayLog();
        const auto at = [](const char* text) {
            return QDateTime::fromString(QString::fromLatin1(text), u"yyyy-MM-dd HH:mm:ss"_qs);
        };
        // Appended oldest first, while the viewer is expected to put the newest in row 0.
        log.Append(
            {at("2026-11-30 22:00:00"), PlayOrigin::Schedule, PlayOutcome::Played, u"/a.wav"_qs});
        log.Append(
            {at("2026-12-01 08:00:00"), PlayOrigin::Schedule, PlayOutcome::Missed, u"/b.wav"_qs});
        log.Append({at("2026-12-01 09:15:00"), PlayOrigin::VoiceList, PlayOutcome::FileMissing,
                    u"/c.wav"_qs});

        auto* viewer = openDialog<TPlayLogViewer>(*window, QKeySequence(u"Ctrl+L"_qs));
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QCOMPARE(viewer->List()->topLevelItemCount(), 3);
        QCOMPARE(viewer->List()->topLevelItem(0)->text(0), u"2026-12-01 09:15:00"_qs);
        QCOMPARE(viewer->List()->topLevelItem(0)->text(2), u"文件不存在"_qs);
        QCOMPARE(viewer->DayFilter()->count(), 3); // all days, 12-01, 11-30
        viewer->ShowDay(QDate(2026, 11, 30));
        QCOMPARE(viewer->List()->topLevelItemCount(), 1);
        viewer->findChild<QPushButton*>(u"copy"_qs)->click();
        // Copying takes only the rows the day filter leaves, with tabs between time, origin,
        // outcome and file.
        QCOMPARE(QApplication::clipboard()->text(),
                 u"2026-11-30 22:00:00\t定时\t已播放\t/a.wav"_qs);
        // A null date lifts the filter. Three rows are then copied with two line breaks, so none
        // follows the last row.
        viewer->ShowDay({});
        viewer->findChild<QPushButton*>(u"copy"_qs)->click();
        QCOMPARE(QApplication::clipboard()->text().count(u'\n'), 2);

        // Opened again from the corner's menu, it is the same viewer, read afresh.
        log.Append({at("2026-12-02 07:00:00"), PlayOrigin::Speech, PlayOutcome::Played, u"hi"_qs});
        QStringList menu;
        for (QAction* action : window->cornerWidget->menu()->actions())
            menu << action->text();
        QVERIFY2(menu.contains(u"声音输出…"_qs), qPrintable(menu.join(u", ")));
        // indexOf gives -1 for a missing entry, so this is checked before it is used as an index
        // into the actions.
        const int entry = menu.indexOf(u"播报记录…"_qs);
        QVERIFY2(entry >= 0, qPrintable(menu.join(u", ")));
        window->cornerWidget->menu()->actions().at(entry)->trigger();
        QCOMPARE(window->findChildren<TPlayLogViewer*>().size(), 1);
        // Three entries and the one added since; the filter still stands on all days, so the new
        // day is not hidden.
        QCOMPARE(viewer->List()->topLevelItemCount(), 4);
    }
};

QTEST_MAIN(TestTFrmMainSound)
#include "test_tfrmmain_sound.moc"
