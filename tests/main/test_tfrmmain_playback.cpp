// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiodevicesink.h"
#include "cornerwidget.h"
#include "mainwindowfixture.h"
#include "mediatones.h"
#include "mpvengine.h"
#include "pacedpcmdevice.h"
#include "paths.h"
#include "realspeech.h"
#include "tdatetimepicker.h"
#include "testfiles.h"
#include "tlabelededit.h"
#include "tradiogroup.h"
#include "tspvoice.h"
#include "twindowsmediaplayer.h"
#include "voicelistview.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace announcer;
using State = IMediaEngine::State;

namespace {

QString CornerText(const TFrmMain& window) {
    return window.cornerWidget->nowPlayingLabel()->text();
}

QWidget* Named(TFrmMain& window, const QString& name) {
    return name == u"FrmMain"_qs ? &window : window.findChild<QWidget*>(name);
}

qint64 FileSize(const QString& path) {
    return QFileInfo(path).size();
}

} // namespace

class TestTFrmMainPlayback : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The corner sits in the tab bar's row on every page, right of the tabs,
    // and leaves the designed page area as a tab widget without it has it.
    void cornerOnEveryPage() {
        MainWindowFixture f;
        auto window = f.Make();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTabWidget plain;
        plain.setFont(window->font());
        for (int i = 0; i < window->pgc1->count(); ++i)
            plain.addTab(new QWidget, window->pgc1->tabText(i));
        plain.resize(window->pgc1->size());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));

        CornerWidget* corner = window->cornerWidget;
        const QTabBar* tabs = window->pgc1->tabBar();
        for (int i = 0; i < window->pgc1->count(); ++i) {
            window->pgc1->setCurrentIndex(i);
            plain.setCurrentIndex(i);
            QVERIFY(corner->isVisible());
            QVERIFY(corner->stopButton()->isVisible());
            QVERIFY(corner->geometry().top() >= tabs->geometry().top());
            QVERIFY(corner->geometry().bottom() <= tabs->geometry().bottom());
            QVERIFY(corner->geometry().left() >= tabs->geometry().right());
            QCOMPARE(window->pgc1->currentWidget()->geometry(), plain.currentWidget()->geometry());
            QVERIFY(tabs->width() >= tabs->sizeHint().width()); // every tab shown whole
        }

        // A long name and a menu leave the tabs whole too; the name is shortened.
        corner->addMenuAction(u"播放记录"_qs, [] {});
        corner->setNowPlaying(QString(u"很长的文件名"_qs).repeated(12) + u".wav"_qs, 75);
        QTRY_VERIFY(corner->menuButton()->isVisible());
        QTest::qWait(50);
        QVERIFY2(tabs->width() >= tabs->sizeHint().width(),
                 qPrintable(u"%1 < %2"_qs.arg(tabs->width()).arg(tabs->sizeHint().width())));
        QVERIFY(corner->nowPlayingLabel()->width() > 0);
        QVERIFY(corner->nowPlayingLabel()->text().endsWith(u"剩余 1:15"_qs));
        QVERIFY(corner->geometry().left() >= tabs->geometry().right());
    }

    // Esc stops the clip wherever the focus is in the window; so does the
    // corner's button, which takes no focus.
    void escapeStopsFromAnyControl_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("focus");
        QTest::newRow("voice list") << "ts1"
                                    << "lv1";
        QTest::newRow("schedule list") << "ts2"
                                       << "lv2";
        QTest::newRow("file edit") << "ts2"
                                   << "lbledt2";
        QTest::newRow("time picker") << "ts2"
                                     << "dtp1";
        QTest::newRow("memo") << "ts4"
                              << "mmo1";
        QTest::newRow("language") << "ts4"
                                  << "rg2";
        QTest::newRow("player page") << "ts3"
                                     << "FrmMain";
    }
    void escapeStopsFromAnyControl() {
        QFETCH(QString, page);
        QFETCH(QString, focus);
        MainWindowFixture f;
        const QString clip = f.exePath + u"欢迎.wav"_qs;
        WriteFile(clip, "RIFF");
        auto window = f.Make();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->pgc1->setCurrentWidget(Named(*window, page));
        QWidget* target = Named(*window, focus);
        target->setFocus();

        window->PlayFile(clip);
        QCOMPARE(f.engine->playState(), State::Playing);
        QCOMPARE(CornerText(*window), u"欢迎.wav"_qs);
        const QString memo = window->mmo1->toPlainText();
        const QString edit = window->lbledt2->text();

        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                        Qt::Key_Escape);
        QCOMPARE(f.engine->playState(), State::Stopped);
        QCOMPARE(CornerText(*window), QString());
        QCOMPARE(window->mmo1->toPlainText(), memo);
        QCOMPARE(window->lbledt2->text(), edit);
        QCOMPARE(window->pgc1->currentWidget(), Named(*window, page));

        window->PlayFile(clip);
        QWidget* before = QApplication::focusWidget();
        QTest::mouseClick(window->cornerWidget->stopButton(), Qt::LeftButton);
        QCOMPARE(f.engine->playState(), State::Stopped);
        QCOMPARE(QApplication::focusWidget(), before);
        QVERIFY(f.errors.isEmpty());
    }

    // In the voice list, one Esc both stops the clip that plays and clears
    // a filter typed there; with nothing playing it clears the filter alone.
    void escapeStopsAndClearsTheFilter() {
        MainWindowFixture f;
        const QString clip = f.exePath + u"欢迎.wav"_qs;
        WriteFile(clip, "RIFF");
        auto window = f.Make();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->lv1->setFocus();
        window->PlayFile(clip);
        QTest::keyClicks(window->lv1, "abc");
        QCOMPARE(window->lv1->filterText(), u"abc"_qs);
        QTest::keyClick(window->lv1, Qt::Key_Escape);
        QCOMPARE(window->lv1->filterText(), QString());
        QCOMPARE(f.engine->playState(), State::Stopped);

        QTest::keyClicks(window->lv1, "abc");
        const QStringList calls = f.engine->calls;
        QTest::keyClick(window->lv1, Qt::Key_Escape);
        QCOMPARE(window->lv1->filterText(), QString());
        QCOMPARE(f.engine->calls, calls);
        QVERIFY(f.errors.isEmpty());
    }

    // Esc with nothing playing does nothing at all: no call reaches the player.
    void escapeWithNothingPlaying() {
        MainWindowFixture f;
        auto window = f.Make();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const QStringList calls = f.engine->calls;
        QTest::keyClick(window->lv1, Qt::Key_Escape);
        QCOMPARE(f.engine->calls, calls);
        QVERIFY(f.errors.isEmpty());
    }

    // The corner follows the player: the file's name with the remaining
    // time, the name alone while the length is unknown, and nothing once the
    // clip has stopped or the player is closed.
    void nowPlayingFollowsPlayer() {
        MainWindowFixture f;
        const QString clip = f.exePath + u"tool/自定义/长文本.wav"_qs;
        WriteFile(clip, "RIFF");
        WriteFile(f.exePath + u"tool/自定义/短.wav"_qs, "RIFF");
        WriteFile(f.exePath + u"lumo.ini"_qs, "[自定义]\r\nmine=.\\tool\\自定义\\\r\n");
        auto window = f.Make();
        QCOMPARE(window->lv1->catalogue().Items.size(), 2);
        QCOMPARE(CornerText(*window), QString());
        QCOMPARE(window->lv1->playingItem(), nullptr);

        window->PlayFile(clip);
        QCOMPARE(CornerText(*window), u"长文本.wav"_qs);
        // The voice list marks the entry that plays.
        QVERIFY(window->lv1->playingItem());
        QCOMPARE(Paths::toFileSystem(window->lv1->playingItem()->Target), clip);
        f.engine->Progress(2.2, 10);
        QCOMPARE(CornerText(*window), u"长文本.wav  剩余 0:08"_qs);
        f.engine->Progress(69.5, 130);
        QCOMPARE(CornerText(*window), u"长文本.wav  剩余 1:01"_qs);
        f.engine->pause();
        QCOMPARE(CornerText(*window), u"长文本.wav  剩余 1:01"_qs);
        window->wndwsmdplyr1->controls().stop();
        QCOMPARE(CornerText(*window), QString());
        QCOMPARE(window->lv1->playingItem(), nullptr);
        window->wndwsmdplyr1->controls().play();
        QVERIFY(CornerText(*window).startsWith(u"长文本.wav"_qs));
        window->wndwsmdplyr1->close();
        QCOMPARE(CornerText(*window), QString());
    }

    // The real player (mpv writing what it plays) and the real speech engine
    // (heard at the pace of playback) both sound; Esc silences both at once:
    // the clip stops long before its end, no further speech is heard, and
    // the corner empties.
    void stopAllWithRealEngines() {
        MainWindowFixture f;
        const QString pcm = f.root.filePath(u"out.pcm"_qs);
        const QString clip = f.exePath + u"长音.mp3"_qs;
        QVERIFY(MediaTones::MakeTone(clip, 440, 600));
        f.mediaEngine = std::make_unique<MpvEngine>(MediaTones::PcmOptions(pcm));
        f.speechEngine = []() -> ISpeechEngine& { return RealSpeech(); };
        auto window = f.Make();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        auto* device = new PacedPcmDevice(1.0);
        f.core->voice().setAudioOutput(
            std::make_shared<AudioDeviceSink>(std::shared_ptr<PcmOutput>(device)));
        QString english;
        for (int i = 0; i < 20; ++i) // half a minute of speech and more
            english += u"The café opens at nine and closes at midnight, every day. "_qs;
        window->rg2->setItemIndex(1);
        window->mmo1->setPlainText(english);
        window->btn5Click();
        QTRY_VERIFY(device->written > 0);
        QVERIFY(f.core->voice().isSpeaking());
        QCOMPARE(CornerText(*window), u"语音合成"_qs);

        window->PlayFile(clip);
        QTRY_COMPARE(window->wndwsmdplyr1->engine().playState(), State::Playing);
        QTRY_VERIFY(FileSize(pcm) > 0);
        QTRY_VERIFY(CornerText(*window).startsWith(u"长音.mp3  剩余 "_qs));

        QTest::keyClick(window->lv1, Qt::Key_Escape);
        QTRY_VERIFY(!f.core->voice().isSpeaking());
        QCOMPARE(window->wndwsmdplyr1->engine().playState(), State::Stopped);
        QTRY_COMPARE(CornerText(*window), QString());

        const long long heard = device->written;
        const qint64 played = FileSize(pcm);
        QTest::qWait(500);
        QCOMPARE(device->written.load(), heard);
        QCOMPARE(FileSize(pcm), played);
        // Stopped long before the clip's ten minutes (mpv renders ahead of
        // real time, yet far from all of them in this while).
        QVERIFY2(played < qint64(600) * MediaTones::SampleRate * 2 / 2,
                 qPrintable(QString::number(played)));
        QVERIFY(f.errors.isEmpty());
    }
};

QTEST_MAIN(TestTFrmMainPlayback)
#include "test_tfrmmain_playback.moc"
