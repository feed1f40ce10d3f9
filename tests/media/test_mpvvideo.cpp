// SPDX-License-Identifier: GPL-3.0-or-later
#include "mediatones.h"
#include "mpvengine.h"
#include "mpvvideowidget.h"
#include "twindowsmediaplayer.h"
#include "xvfbserver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <mpv/client.h>

#include <algorithm>
#include <cstdlib>

using namespace announcer;

using namespace MediaTones;
using State = IMediaEngine::State;

namespace {

bool g_haveDisplay = false;

MpvOptions SoundIntoNothing() {
    MpvOptions options;
    options.audioOutput = u"null"_qs;
    return options;
}

// The rectangle of the picture where something brighter than the black
// around the video is drawn.
QRect DrawnRect(const QImage& grabbed) {
    const QImage image = grabbed.convertToFormat(QImage::Format_RGB32);
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            if (std::max({qRed(c), qGreen(c), qBlue(c)}) > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// True when the picture shows the test video's colour bars, not a dark area:
// across the middle of the drawn video, at least half is bright colour.
bool ShowsColourBars(const QImage& image) {
    const QRect drawn = DrawnRect(image);
    if (drawn.width() < 16)
        return false;
    int bright = 0, samples = 0;
    const int y = drawn.center().y();
    for (int x = drawn.left(); x <= drawn.right(); x += 8, ++samples) {
        const QColor c = image.pixelColor(x, y);
        if (c.saturation() > 150 && c.value() > 150)
            ++bright;
    }
    return bright * 2 > samples;
}

// True when a and b differ by at most two pixels on every edge.
bool Near(const QRect& a, const QRect& b) {
    return std::abs(a.left() - b.left()) <= 2 && std::abs(a.top() - b.top()) <= 2 &&
           std::abs(a.right() - b.right()) <= 2 && std::abs(a.bottom() - b.bottom()) <= 2;
}

QString Text(const QRect& r) {
    return u"%1x%2 at (%3,%4)"_qs.arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// What the video widget shows on the screen, in device pixels.
QImage Shown(QWidget* video) {
    return video->grab().toImage();
}

// An mpv property as text; empty when mpv has none (no such output now).
QByteArray Property(IMediaEngine& engine, const char* name) {
    char* value = mpv_get_property_string(static_cast<MpvEngine&>(engine).handle(), name);
    const QByteArray text(value ? value : "");
    mpv_free(value);
    return text;
}

std::int64_t DroppedFrames(IMediaEngine& engine) {
    std::int64_t dropped = -1;
    mpv_get_property(static_cast<MpvEngine&>(engine).handle(), "frame-drop-count", MPV_FORMAT_INT64,
                     &dropped);
    return dropped;
}

} // namespace

// The video widget over the real libmpv render API, on an X server, the way
// the program runs on a desktop.
class TestMpvVideo : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase() {
        if (!g_haveDisplay)
            QSKIP("Xvfb could not be started");
        QVERIFY(m_dir.isValid());
        QVERIFY(MakeVideo(Path(u"bars.mp4"_qs), 2));
        // Long enough that it still plays after a slow first render context
        // (seconds under the sanitizers).
        QVERIFY(MakeVideo(Path(u"long-bars.mp4"_qs), 12));
        QVERIFY(MakeTone(Path(u"tone.wav"_qs), 440, 1));
    }

    void videoIsDrawnAndSoundShowsTheName() {
        MpvEngine engine(SoundIntoNothing());
        TWindowsMediaPlayer player(engine);
        player.resize(400, 360);
        player.show();
        QVERIFY(QTest::qWaitForWindowExposed(&player));
        auto* area = player.findChild<QStackedWidget*>(u"videoArea"_qs);
        // No video widget until a video comes.
        QVERIFY(!player.findChild<MpvVideoWidget*>());

        player.setURL(Path(u"bars.mp4"_qs));
        QTRY_VERIFY(player.findChild<MpvVideoWidget*>());
        auto* video = player.findChild<MpvVideoWidget*>();
        QTRY_COMPARE(area->currentWidget(), video);
        QTRY_VERIFY(video->hasRenderContext());
        QTRY_VERIFY_WITH_TIMEOUT(ShowsColourBars(Shown(video)), 5000);
        char* vo = mpv_get_property_string(static_cast<MpvEngine&>(player.engine()).handle(),
                                           "current-vo");
        QCOMPARE(QByteArray(vo), QByteArray("libmpv"));
        mpv_free(vo);

        player.close();
        player.setURL(Path(u"tone.wav"_qs));
        QTRY_COMPARE(player.engine().playState(), State::Playing);
        auto* panel = player.findChild<QLabel*>(u"namePanel"_qs);
        QCOMPARE(area->currentWidget(), panel);
        QCOMPARE(panel->text(), u"tone.wav"_qs);
    }

    // The video is not stretched: shown at its own size where it fits,
    // centred; scaled down to the area, keeping its aspect, where it does
    // not.
    void videoAtItsOwnSize_data() {
        QTest::addColumn<QSize>("video");
        QTest::newRow("smaller than the area") << QSize(320, 240);
        QTest::newRow("wider than the area") << QSize(1280, 720);
        QTest::newRow("taller than the area") << QSize(240, 960);
    }
    void videoAtItsOwnSize() {
        QFETCH(QSize, video);
        const QString file = Path(u"solid-%1x%2.mp4"_qs.arg(video.width()).arg(video.height()));
        // Long enough to be still playing when the widget gets its render
        // context on a loaded machine.
        QVERIFY(MakeSolidVideo(file, 10, video.width(), video.height()));

        MpvEngine engine(SoundIntoNothing());
        TWindowsMediaPlayer player(engine);
        player.resize(672, 576);
        player.show();
        QVERIFY(QTest::qWaitForWindowExposed(&player));
        player.setURL(file);
        QTRY_VERIFY(player.findChild<MpvVideoWidget*>());
        auto* widget = player.findChild<MpvVideoWidget*>();
        QTRY_VERIFY(widget->hasRenderContext());

        const QSize area = widget->size() * widget->devicePixelRatio();
        QVERIFY(area.width() > 320 && area.height() > 240);
        const QSize shown = video.width() <= area.width() && video.height() <= area.height()
                                ? video
                                : video.scaled(area, Qt::KeepAspectRatio);
        const QRect expected(
            QPoint((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2),
            shown);
        // A frame may take a while on a loaded machine.
        QRect drawn;
        QTRY_VERIFY2_WITH_TIMEOUT(
            Near(drawn = DrawnRect(Shown(widget)), expected),
            qPrintable(Text(drawn) + u" drawn, "_qs + Text(expected) + u" expected"_qs), 20000);
    }

    // The player's tab need not be shown: video plays on (its sound is
    // heard) and appears when the tab is brought up; hidden again, it does
    // not hold playback back.
    void videoOnHiddenTab() {
        MpvEngine mpv(SoundIntoNothing());
        QTabWidget tabs;
        tabs.addTab(new QLineEdit, u"edit"_qs);
        auto* player = new TWindowsMediaPlayer(mpv);
        tabs.addTab(player, u"player"_qs);
        tabs.resize(480, 420);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        IMediaEngine& engine = player->engine();

        player->setURL(Path(u"long-bars.mp4"_qs));
        QTRY_COMPARE(engine.playState(), State::Playing);
        QTRY_VERIFY(engine.position() > 0.5);
        auto* video = player->findChild<MpvVideoWidget*>();
        QVERIFY(video);

        tabs.setCurrentWidget(player);
        QTRY_VERIFY_WITH_TIMEOUT(video->hasRenderContext(), 8000);
        QTRY_VERIFY_WITH_TIMEOUT(ShowsColourBars(Shown(video)), 8000);
        QCOMPARE(engine.playState(), State::Playing);

        // Hidden, the frames are taken without being drawn: none is dropped
        // for want of a render (75 frames pass here).
        const std::int64_t dropped = DroppedFrames(engine);
        engine.seek(0);
        tabs.setCurrentIndex(0);
        QTRY_VERIFY(engine.position() < 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 3.2, 15000);
        QCOMPARE(engine.playState(), State::Playing);
        QVERIFY2(DroppedFrames(engine) - dropped < 10,
                 qPrintable(QString::number(DroppedFrames(engine))));
    }

    // A video that is over and off screen gives back what drawing it took:
    // the render context, and mpv's video output and decoder (its track set
    // aside), while the media stays open at its end with its video. The
    // window is never made anew for video. Shown and played again, the video
    // comes back; so does the next video.
    void videoReleasedOnceOverAndOffScreen() {
        MpvOptions options = SoundIntoNothing();
        options.videoReleaseMs = 100;
        MpvEngine mpv(options);
        QTabWidget tabs;
        tabs.addTab(new QLineEdit, u"edit"_qs);
        auto* player = new TWindowsMediaPlayer(mpv);
        tabs.addTab(player, u"player"_qs);
        tabs.setCurrentWidget(player);
        tabs.resize(480, 420);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        const WId window = tabs.winId();
        IMediaEngine& engine = player->engine();

        player->setURL(Path(u"bars.mp4"_qs));
        QTRY_VERIFY(player->findChild<MpvVideoWidget*>());
        auto* video = player->findChild<MpvVideoWidget*>();
        QTRY_VERIFY_WITH_TIMEOUT(ShowsColourBars(Shown(video)), 8000);
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 10000);
        // Over, but on screen: its last picture stays.
        QTest::qWait(300);
        QVERIFY(video->hasRenderContext());
        QCOMPARE(Property(engine, "current-vo"), QByteArray("libmpv"));

        tabs.setCurrentIndex(0);
        QTRY_VERIFY(!video->hasRenderContext());
        QTRY_COMPARE(Property(engine, "current-vo"), QByteArray());
        QCOMPARE(Property(engine, "vid"), QByteArray("no"));
        QCOMPARE(engine.playState(), State::Ended);
        QCOMPARE(engine.media(), Path(u"bars.mp4"_qs));
        QVERIFY(engine.hasVideo());
        QCOMPARE(tabs.winId(), window);

        // Back on screen the last picture shows; played, the video returns.
        tabs.setCurrentWidget(player);
        QTRY_VERIFY(video->hasRenderContext());
        QVERIFY(ShowsColourBars(Shown(video)));
        player->controls().play();
        QTRY_COMPARE(engine.playState(), State::Playing);
        QTRY_COMPARE(Property(engine, "current-vo"), QByteArray("libmpv"));
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.5, 8000);
        QVERIFY(ShowsColourBars(Shown(video)));

        // Stopped and off screen it goes again; the next video, opened off
        // screen, plays with its own track and shows when its tab does.
        player->controls().stop();
        tabs.setCurrentIndex(0);
        QTRY_VERIFY(!video->hasRenderContext());
        QTRY_COMPARE(Property(engine, "current-vo"), QByteArray());
        player->close();
        player->setURL(Path(u"long-bars.mp4"_qs));
        QTRY_COMPARE(engine.playState(), State::Playing);
        QVERIFY(video->hasRenderContext());
        QTRY_VERIFY(Property(engine, "vid") != "no");
        tabs.setCurrentWidget(player);
        QTRY_VERIFY_WITH_TIMEOUT(ShowsColourBars(Shown(video)), 8000);
        QCOMPARE(player->findChild<QStackedWidget*>(u"videoArea"_qs)->currentWidget(), video);

        // A media without video lets it go as well, and shows its name.
        player->close();
        player->setURL(Path(u"tone.wav"_qs));
        QTRY_COMPARE(engine.playState(), State::Playing);
        QTRY_VERIFY(!video->hasRenderContext());
        QCOMPARE(tabs.winId(), window);
    }
};

int main(int argc, char** argv) {
    return RunOnXvfb<TestMpvVideo>(argc, argv, g_haveDisplay);
}

#include "test_mpvvideo.moc"
