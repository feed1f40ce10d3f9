/*
 * Plays generated clips through the player on a real mpv engine and reads back what the video
 * widget drew. main starts a private X server and points Qt at it through the environment before
 * QApplication exists, because the platform plugin connects to its display while the application
 * is constructed. If no server came up, the flag stays false and initTestCase skips the whole
 * class. Otherwise initTestCase makes the clips, which both tests then open from one temporary
 * directory.
 */
#include "mediatones.h"
#include "mpvengine.h"
#include "mpvvideowidget.h"
#include "twindowsmediaplayer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <mpv/client.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace MediaTones;
using State = IMediaEngine::State;

namespace {

bool g_haveDisplay = false;

// A private X server (Xvfb with its software OpenGL) for this test alone.
class XServer {
public:
    XServer() {
        // Another server may take the number Xvfb picked; try a few times.
        for (int attempt = 0; attempt < 3 && m_display.isEmpty(); ++attempt) {
            Start();
            // A display that takes no connection is dropped together with its process, so the next
            // round starts afresh. When the attempts run out, Display() is left empty, which main
            // reads as no server.
            if (!m_display.isEmpty() && !Accepts()) {
                Stop();
                m_display.clear();
            }
        }
    }
    ~XServer() { Stop(); }
    [[nodiscard]] const QByteArray& Display() const { return m_display; }

private:
    void Start() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            dup2(null, STDOUT_FILENO);
            // The write end stays open across exec, and Xvfb writes the number of the display it
            // chose to it.
            const QByteArray fd = QByteArray::number(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            // _exit rather than exit: a child whose exec failed must not run the exit handlers or
            // flush the stdio buffers it copied from the test.
            _exit(127);
        }
        ::close(fds[1]);
        // If exec fails, the child's end of the pipe closes with it: poll returns at once, read
        // gives 0 and m_display stays empty. A server that says nothing is given up after 15 s.
        pollfd wait{fds[0], POLLIN, 0};
        char buffer[32]{};
        ssize_t got = 0;
        if (m_pid > 0 && poll(&wait, 1, 15000) == 1)
            got = read(fds[0], buffer, sizeof buffer - 1);
        ::close(fds[0]);
        // The number arrives with a newline after it: "99\n" becomes ":99".
        if (got > 0)
            m_display = ":" + QByteArray(buffer, got).trimmed();
    }
    // True when the server's local socket takes a connection.
    bool Accepts() const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Dropping the colon turns ":99" into /tmp/.X11-unix/X99.
        const QByteArray path = "/tmp/.X11-unix/X" + m_display.mid(1);
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    }
    void Stop() {
        // The check matters because kill(-1, ...) would signal every process the user may signal.
        // It also makes a second Stop do nothing.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

    pid_t m_pid{-1};
    QByteArray m_display;
};

// mpv's null output needs no sound device but still keeps time, so positions advance as they would
// with real sound.
MpvOptions SoundIntoNothing() {
    MpvOptions options;
    options.audioOutput = u"null"_qs;
    return options;
}

// True when the picture shows the test video's colour bars, not a dark area.
bool ShowsColourBars(const QImage& image) {
    if (image.isNull())
        return false;
    int bright = 0;
    const int y = image.height() / 2;
    // Looks at every eighth pixel of the middle row, and more than half must be both vivid and
    // bright. In an image 400 wide that is 50 pixels, of which at least 26 must pass.
    for (int x = 0; x < image.width(); x += 8) {
        const QColor c = image.pixelColor(x, y);
        if (c.saturation() > 150 && c.value() > 150)
            ++bright;
    }
    return bright > image.width() / 8 / 2;
}

// The cast is unchecked, so the engine must be an MpvEngine. The result stays -1 if mpv cannot
// give the property.
std::int64_t DroppedFrames(IMediaEngine& engine) {
    std::int64_t dropped = -1;
    mpv_get_property(static_cast<MpvEngine&>(engine).Handle(), "frame-drop-count", MPV_FORMAT_INT64,
                     &dropped);
    return dropped;
}

} // namespace

// The video widget over the real libmpv render API, on an X server with
// software OpenGL, the way the program runs on a desktop.
class TestMpvVideo : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase() {
        if (!g_haveDisplay)
            QSKIP("Xvfb could not be started");
        QVERIFY(MpvVideoWidget::OpenGLAvailable());
        QVERIFY(m_dir.isValid());
        QVERIFY(MakeVideo(Path(u"bars.mp4"_qs), 2));
        QVERIFY(MakeTone(Path(u"tone.wav"_qs), 440, 1));
    }

    void videoIsDrawnAndSoundShowsTheName() {
        TWindowsMediaPlayer player(std::make_unique<MpvEngine>(SoundIntoNothing()));
        player.resize(400, 360);
        player.show();
        QVERIFY(QTest::qWaitForWindowExposed(&player));
        auto* area = player.findChild<QStackedWidget*>(u"videoArea"_qs);
        auto* video = player.findChild<MpvVideoWidget*>();
        QVERIFY(video);

        player.setURL(Path(u"bars.mp4"_qs));
        QTRY_COMPARE(area->currentWidget(), video);
        QTRY_VERIFY(video->HasRenderContext());
        QTRY_VERIFY_WITH_TIMEOUT(ShowsColourBars(video->grabFramebuffer()), 5000);
        // "libmpv" here means the frames go through the render API to the widget and not to a
        // window mpv opened itself.
        char* vo = mpv_get_property_string(static_cast<MpvEngine&>(player.engine()).Handle(),
                                           "current-vo");
        QCOMPARE(QByteArray(vo), QByteArray("libmpv"));
        mpv_free(vo);

        player.close();
        player.setURL(Path(u"tone.wav"_qs));
        QTRY_COMPARE(player.engine().PlayState(), State::Playing);
        auto* panel = player.findChild<QLabel*>(u"namePanel"_qs);
        // Compared without waiting: once the tone is playing, the name panel must already have
        // replaced the video widget.
        QCOMPARE(area->currentWidget(), panel);
        QCOMPARE(panel->text(), u"tone.wav"_qs);
    }

    // The player's tab need not be shown: video plays on (its sound is
    // heard) and appears when the tab is brought up; hidden again, it does
    // not hold playback back.
    void videoOnHiddenTab() {
        QTabWidget tabs;
        // The first tab added becomes the current one, so the player starts out hidden.
        tabs.addTab(new QLineEdit, u"edit"_qs);
        auto* player = new TWindowsMediaPlayer(std::make_unique<MpvEngine>(SoundIntoNothing()));
        tabs.addTab(player, u"player"_qs);
        tabs.resize(480, 420);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        auto* video = player->findChild<MpvVideoWidget*>();
        IMediaEngine& engine = player->engine();

        player->setURL(Path(u"bars.mp4"_qs));
        QTRY_COMPARE(engine.PlayState(), State::Playing);
        // The position must advance although the player's tab has not been shown yet.
        QTRY_VERIFY(engine.Position() > 0.5);

        tabs.setCurrentWidget(player);
        QTRY_VERIFY(video->HasRenderContext());
        QTRY_VERIFY_WITH_TIMEOUT(ShowsColourBars(video->grabFramebuffer()), 5000);

        // Hidden, the frames are taken without being drawn: none is dropped
        // for want of a render (about 45 frames pass here).
        const std::int64_t dropped = DroppedFrames(engine);
        // Back to the start, so that the clip plays to its end behind the other tab. The count was
        // read first, so drops from before do not weigh in: 4 before and 9 after make 5.
        engine.Seek(0);
        tabs.setCurrentIndex(0);
        QTRY_VERIFY(engine.Position() > 0.2);
        QTRY_COMPARE_WITH_TIMEOUT(engine.PlayState(), State::Ended, 10000);
        QVERIFY2(DroppedFrames(engine) - dropped < 10,
                 qPrintable(QString::number(DroppedFrames(engine))));
    }
};

int main(int argc, char** argv) {
    // Declared before the application so that it is destroyed after it: Qt still needs its display
    // while shutting down.
    XServer server;
    if (!server.Display().isEmpty()) {
        qputenv("DISPLAY", server.Display());
        qputenv("QT_QPA_PLATFORM", "xcb");
        g_haveDisplay = true;
    }
    QApplication app(argc, argv);
    TestMpvVideo test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_mpvvideo.moc"
