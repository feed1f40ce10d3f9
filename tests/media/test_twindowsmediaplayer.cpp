// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorguard.h"
#include "fakemediaengine.h"
#include "twindowsmediaplayer.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <QPainter>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cmath>

using namespace announcer;

using State = IMediaEngine::State;

namespace {

//! The share of an icon's pixels, drawn at size on white, that stand out:
//! dark enough to be told from the button's face at a glance.
double Ink(const QIcon& icon, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        icon.paint(&p, QRect(QPoint(), size));
    }
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return double(dark) / (size.width() * size.height());
}

} // namespace

// The control bar and context menu against a recording engine: what the staff
// do reaches the engine, and what the engine reports reaches the bar.
class TestTWindowsMediaPlayer : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<FakeMediaEngine> m_engine;
    std::unique_ptr<TWindowsMediaPlayer> m_player;
    FakeMediaEngine* m_fake{nullptr};

    template <class T> T* Child(const char* name) const {
        T* child = m_player->findChild<T*>(QString::fromLatin1(name));
        if (!child)
            qFatal("no child %s", name);
        return child;
    }
    QAction* MenuAction(const QString& text) const {
        for (QAction* action : m_player->contextMenu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

private Q_SLOTS:
    void init() {
        m_engine = std::make_unique<FakeMediaEngine>();
        m_fake = m_engine.get();
        m_player = std::make_unique<TWindowsMediaPlayer>(*m_engine);
        m_player->show();
    }
    void cleanup() {
        m_player.reset();
        m_engine.reset();
        ErrorGuard::setSink({});
    }

    void comesUpWithStoredSettings() {
        QCOMPARE(m_fake->calls, (QStringList{u"Volume 50"_qs, u"Mute 0"_qs}));
        QVERIFY(m_player->settings().autoStart());
        QCOMPARE(m_player->settings().volume(), 50);
        QVERIFY(!m_player->settings().mute());
        QCOMPARE(Child<QSlider>("volume")->value(), 50);
        QCOMPARE(m_player->URL(), QString());
        QVERIFY(!Child<QToolButton>("playPause")->isEnabled());
        QVERIFY(!Child<QToolButton>("stop")->isEnabled());
    }

    void objectModelReachesEngine() {
        m_fake->calls.clear();
        m_player->setURL(u"/clips/a.wav"_qs);
        m_player->controls().play();
        m_player->controls().stop();
        m_player->settings().setVolume(100);
        m_player->close();
        QCOMPARE(m_fake->calls, (QStringList{u"Open /clips/a.wav"_qs, u"Play"_qs, u"Stop"_qs,
                                             u"Volume 100"_qs, u"Close"_qs}));
    }

    void playPauseAndStopFollowTheState() {
        auto* playPause = Child<QToolButton>("playPause");
        m_player->setURL(u"/clips/a.wav"_qs); // the fake starts it: Playing
        QVERIFY(playPause->isEnabled());
        QCOMPARE(playPause->accessibleName(), u"暂停"_qs);
        m_fake->calls.clear();
        playPause->click();
        QCOMPARE(m_fake->calls, QStringList{u"Pause"_qs});
        QCOMPARE(playPause->accessibleName(), u"播放"_qs);
        playPause->click();
        Child<QToolButton>("stop")->click();
        QCOMPARE(m_fake->calls, (QStringList{u"Pause"_qs, u"Play"_qs, u"Stop"_qs}));
        QCOMPARE(playPause->accessibleName(), u"播放"_qs);

        // A state the engine reaches on its own shows too.
        Q_EMIT m_fake->stateChanged(State::Opening);
        QCOMPARE(playPause->accessibleName(), u"暂停"_qs);
        Q_EMIT m_fake->stateChanged(State::Ended);
        QCOMPARE(playPause->accessibleName(), u"播放"_qs);
        Q_EMIT m_fake->stateChanged(State::Closed);
        QVERIFY(!playPause->isEnabled());

        // Every button of the bar has a name screen readers read out.
        for (const char* name : {"playPause", "stop", "mute"})
            QVERIFY2(!Child<QToolButton>(name)->accessibleName().isEmpty(), name);
        QCOMPARE(Child<QToolButton>("stop")->accessibleName(), u"停止"_qs);
    }

    // The bar's pictures are set when the player is first shown (not while
    // the window is being made): what happened before still shows then.
    void picturesComeWithTheFirstShow() {
        FakeMediaEngine fake;
        FakeMediaEngine* engine = &fake;
        TWindowsMediaPlayer hidden(fake);
        hidden.setURL(u"/clips/a.wav"_qs); // Playing
        hidden.settings().setMute(true);
        auto* playPause = hidden.findChild<QToolButton*>(u"playPause"_qs);
        auto* mute = hidden.findChild<QToolButton*>(u"mute"_qs);
        QVERIFY(playPause->icon().isNull());
        hidden.show();
        const auto same = [&hidden](const QIcon& shown, QStyle::StandardPixmap picture) {
            return shown.pixmap(16).toImage() ==
                   hidden.style()->standardIcon(picture).pixmap(16).toImage();
        };
        QVERIFY(same(playPause->icon(), QStyle::SP_MediaPause));
        QVERIFY(same(mute->icon(), QStyle::SP_MediaVolumeMuted));
        QVERIFY(same(hidden.findChild<QToolButton*>(u"stop"_qs)->icon(), QStyle::SP_MediaStop));
        // From then on the pictures follow at once.
        Q_EMIT engine->stateChanged(State::Paused);
        QVERIFY(same(playPause->icon(), QStyle::SP_MediaPlay));
    }

    void timeAndSeekSlider() {
        auto* seek = Child<QSlider>("seek");
        auto* elapsed = Child<QLabel>("elapsed");
        auto* total = Child<QLabel>("total");
        QVERIFY(!seek->isEnabled());
        Q_EMIT m_fake->durationChanged(125.4);
        Q_EMIT m_fake->positionChanged(61.7);
        QCOMPARE(total->text(), u"02:05"_qs);
        QCOMPARE(elapsed->text(), u"01:01"_qs);
        QVERIFY(seek->isEnabled());
        QCOMPARE(seek->maximum(), 125400);
        QCOMPARE(seek->value(), 61700);
        Q_EMIT m_fake->durationChanged(3725);
        QCOMPARE(total->text(), u"1:02:05"_qs);
        QVERIFY(m_fake->calls.filter(u"Seek"_qs).isEmpty()); // the engine's own moves seek nothing

        // A drag seeks once, where it is let go; meanwhile the engine's
        // position does not pull the handle back.
        m_fake->calls.clear();
        seek->setSliderDown(true);
        seek->setSliderPosition(90000);
        Q_EMIT m_fake->positionChanged(62);
        QCOMPARE(seek->sliderPosition(), 90000);
        QCOMPARE(m_fake->calls, QStringList());
        seek->setSliderDown(false);
        QCOMPARE(m_fake->calls, QStringList{u"Seek 90"_qs});

        // A page step (a key) seeks at once.
        m_fake->calls.clear();
        seek->setValue(100000);
        seek->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(m_fake->calls, QStringList{u"Seek 472.5"_qs}); // a tenth of 1:02:05 on
    }

    // A click on the groove jumps to the clicked point (not a page step
    // towards it); a drag seeks where it is let go; keys step.
    void seekBarUnderTheMouseAndKeys() {
        auto* seek = Child<QSlider>("seek");
        m_player->resize(600, 400);
        Q_EMIT m_fake->durationChanged(100);
        Q_EMIT m_fake->positionChanged(0);
        const int y = seek->height() / 2;
        const auto seekedTo = [this] {
            const QStringList seeks = m_fake->calls.filter(u"Seek "_qs);
            return seeks.size() == 1 ? seeks[0].mid(5).toDouble() : -1.0;
        };

        for (const double fraction : {0.75, 0.25, 0.5}) {
            m_fake->calls.clear();
            const QPoint at(qRound(seek->width() * fraction), y);
            QTest::mousePress(seek, Qt::LeftButton, {}, at);
            QCOMPARE(m_fake->calls.filter(u"Seek "_qs), QStringList()); // not before the release
            QTest::mouseRelease(seek, Qt::LeftButton, {}, at);
            QVERIFY2(std::abs(seekedTo() - 100 * fraction) < 4,
                     qPrintable(m_fake->calls.join(u", "_qs)));
        }

        // Pressed at a quarter and let go at nine tenths: one seek, at the end.
        m_fake->calls.clear();
        const QPoint from(seek->width() / 4, y), to(seek->width() * 9 / 10, y);
        QTest::mousePress(seek, Qt::LeftButton, {}, from);
        QTest::mouseMove(seek, QPoint(seek->width() / 2, y));
        QTest::mouseMove(seek, to);
        QTest::mouseRelease(seek, Qt::LeftButton, {}, to);
        QVERIFY2(std::abs(seekedTo() - 90) < 4, qPrintable(m_fake->calls.join(u", "_qs)));

        Q_EMIT m_fake->positionChanged(50);
        m_fake->calls.clear();
        seek->setFocus();
        QTest::keyClick(seek, Qt::Key_PageUp);
        QCOMPARE(seekedTo(), 60.0);
        m_fake->calls.clear();
        QTest::keyClick(seek, Qt::Key_Left);
        QCOMPARE(seekedTo(), 55.0);
    }

    void volumeAndMute() {
        auto* volume = Child<QSlider>("volume");
        auto* mute = Child<QToolButton>("mute");
        m_fake->calls.clear();
        volume->setValue(30);
        mute->click();
        QCOMPARE(m_fake->calls, (QStringList{u"Volume 30"_qs, u"Mute 1"_qs}));
        QVERIFY(mute->isChecked());

        // Changes made elsewhere (the program sets 100 at start-up) show on
        // the bar without being sent back.
        m_fake->calls.clear();
        Q_EMIT m_fake->volumeChanged(100);
        Q_EMIT m_fake->muteChanged(false);
        QCOMPARE(volume->value(), 100);
        QVERIFY(!mute->isChecked());
        QVERIFY(!MenuAction(u"静音"_qs)->isChecked());
        QCOMPARE(m_fake->calls, QStringList());
    }

    void nameOfTheMediaShows_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shownPath");
        QTest::newRow("linux path")
            << u"/srv/voice/欢迎光临.mp3"_qs << u"欢迎光临.mp3"_qs << u"/srv/voice/欢迎光临.mp3"_qs;
        QTest::newRow("windows path")
            << u"D:\\voice\\closing.wma"_qs << u"closing.wma"_qs << u"D:/voice/closing.wma"_qs;
        QTest::newRow("mixed separators")
            << u"/opt/demo/tool\\自定义\\长文本.wav"_qs << u"长文本.wav"_qs
            << u"/opt/demo/tool/自定义/长文本.wav"_qs;
        QTest::newRow("closed") << QString() << QString() << QString();
    }
    void nameOfTheMediaShows() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        m_player->setURL(u"/x/previous.wav"_qs);
        Q_EMIT m_fake->mediaChanged(path);
        QCOMPARE(Child<QLabel>("fileName")->text(), name);
        QTEST(Child<QLabel>("fileName")->accessibleDescription(), "shownPath");
        // The window's hints are off: nothing in the player shows a tooltip.
        for (const QWidget* w : m_player->findChildren<QWidget*>())
            QVERIFY2(w->toolTip().isEmpty(), qPrintable(w->objectName()));
        auto* panel = Child<QLabel>("namePanel");
        QCOMPARE(panel->text(), name);
        // No video widget from this engine: the dark name panel stays, even
        // for a media with pictures.
        Q_EMIT m_fake->videoChanged(true);
        QCOMPARE(Child<QStackedWidget>("videoArea")->currentWidget(), panel);
    }

    void contextMenu() {
        m_player->setURL(u"/clips/a.wav"_qs);
        m_fake->calls.clear();
        QAction* pause = MenuAction(u"暂停"_qs);
        QVERIFY(pause);
        pause->trigger();
        QVERIFY(MenuAction(u"播放"_qs));
        MenuAction(u"播放"_qs)->trigger();
        MenuAction(u"停止"_qs)->trigger();
        MenuAction(u"静音"_qs)->trigger();
        QCOMPARE(m_fake->calls, (QStringList{u"Pause"_qs, u"Play"_qs, u"Stop"_qs, u"Mute 1"_qs}));
        QVERIFY(Child<QToolButton>("mute")->isChecked());
    }

    // An error of the engine met by the bar goes to the error guard.
    void engineErrorsGoToTheGuard() {
        QStringList shown;
        ErrorGuard::setSink([&](const QString& m) { shown << m; });
        m_player->setURL(u"/clips/a.wav"_qs);
        m_fake->failing = {u"Stop"_qs, u"Volume"_qs};
        Child<QToolButton>("stop")->click();
        Child<QSlider>("volume")->setValue(20);
        QCOMPARE(shown,
                 (QStringList{u"The player refused Stop"_qs, u"The player refused Volume"_qs}));
    }

    // With the desktop's icon theme (Adwaita, which the program falls back
    // to), the bar shows the theme's solid pictures at a size that can be
    // made out, in every state; the style's own are pale outlines.
    void barShowsPicturesThatCanBeSeen() {
        const QString theme = QIcon::themeName();
        const QStringList paths = QIcon::themeSearchPaths();
        // The offscreen platform knows no icon folders; the desktop's are
        // the data folders' "icons".
        QIcon::setThemeSearchPaths(
            paths + QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, u"icons"_qs,
                                              QStandardPaths::LocateDirectory));
        QIcon::setThemeName(u"Adwaita"_qs);
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeName(theme);
            QIcon::setThemeSearchPaths(paths);
        });
        if (!QIcon::hasThemeIcon(u"media-playback-start-symbolic"_qs))
            QSKIP("the Adwaita icon theme is not installed");
        FakeMediaEngine fake;
        FakeMediaEngine* engine = &fake;
        TWindowsMediaPlayer player(fake);
        player.show();
        player.setURL(u"/clips/a.wav"_qs); // Playing
        const auto seen = [](const char* name, QToolButton* button) {
            const QSize size = button->iconSize();
            const double ink = Ink(button->icon(), size);
            if (size.width() >= 20 && size.height() >= 20 && ink >= 0.2)
                return true;
            qWarning("%s: %dx%d, %.0f%% dark", name, size.width(), size.height(), ink * 100);
            return false;
        };
        auto* playPause = player.findChild<QToolButton*>(u"playPause"_qs);
        auto* stop = player.findChild<QToolButton*>(u"stop"_qs);
        auto* mute = player.findChild<QToolButton*>(u"mute"_qs);
        QVERIFY(seen("pause", playPause));
        QVERIFY(seen("stop", stop));
        QVERIFY(seen("volume", mute));
        Q_EMIT engine->stateChanged(State::Paused);
        QVERIFY(seen("play", playPause));
        player.settings().setMute(true);
        QVERIFY(seen("muted", mute));
        // The style's own picture would not do.
        QVERIFY(Ink(player.style()->standardIcon(QStyle::SP_MediaStop), stop->iconSize()) < 0.2);
    }
};

QTEST_MAIN(TestTWindowsMediaPlayer)
#include "test_twindowsmediaplayer.moc"
