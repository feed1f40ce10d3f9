// SPDX-License-Identifier: GPL-3.0-or-later
#include "fifowatch.h"
#include "mediatones.h"
#include "mpvengine.h"
#include "mpvproperties.h"
#include "playfile.h"
#include "testfiles.h"
#include "twindowsmediaplayer.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <mpv/client.h>

using namespace announcer;

using namespace MediaTones;
using State = IMediaEngine::State;

// PlayFile against the real libmpv. The engine writes what it plays as raw
// samples (ao=pcm, appended across files, faster than real time); each test
// reads the file after the player is gone and checks which tones sounded.
class TestPlayFileMpv : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    int m_pcmCount{0};
    QString m_pcm;
    std::unique_ptr<MpvEngine> m_engine;
    std::unique_ptr<TWindowsMediaPlayer> m_player;

    //! The player goes first, then its engine (which closes the pcm file).
    void dropPlayer() {
        m_player.reset();
        m_engine.reset();
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    TWindowsMediaPlayer& NewPlayer() {
        m_pcm = Path(QStringLiteral("out%1.pcm").arg(++m_pcmCount));
        dropPlayer();
        m_engine = std::make_unique<MpvEngine>(PcmOptions(m_pcm));
        m_player = std::make_unique<TWindowsMediaPlayer>(*m_engine);
        m_player->settings().setVolume(100); // as at program start-up
        return *m_player;
    }

    // Destroys the player and its engine (which closes the pcm file) and
    // reads what it wrote.
    QList<Run> Played() {
        dropPlayer();
        return ToneRuns(ReadFile(m_pcm), {440, 660, 880, 1320});
    }

    static bool Near(double seconds, double expected) { return std::abs(seconds - expected) < 0.2; }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(MakeTone(Path(u"a440.wav"_qs), 440, 2));
        QVERIFY(MakeTone(Path(u"b880.mp3"_qs), 880, 2));
        QVERIFY(MakeTone(Path(u"c1320.wma"_qs), 1320, 2));
        QVERIFY(MakeTone(Path(u"d660.flac"_qs), 660, 2));
        QVERIFY(MakeTone(Path(u"e880.wav"_qs), 880, 2));
        QVERIFY(MakeTone(Path(u"long440.wav"_qs), 440, 30));
        QFile broken(Path(u"broken.mp3"_qs));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("this is not an mp3 file\n");
    }

    void cleanup() { dropPlayer(); }

    void eachFormatIsHeard_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("frequency");
        QTest::newRow("wav") << u"a440.wav"_qs << 440;
        QTest::newRow("mp3") << u"b880.mp3"_qs << 880;
        QTest::newRow("wma") << u"c1320.wma"_qs << 1320;
        QTest::newRow("other extension (flac)") << u"d660.flac"_qs << 660;
    }
    void eachFormatIsHeard() {
        QFETCH(QString, file);
        QFETCH(int, frequency);
        TWindowsMediaPlayer& player = NewPlayer();
        PlayFile(player.engine(), Path(file));
        QCOMPARE(player.URL(), Path(file));
        QTRY_COMPARE_WITH_TIMEOUT(player.engine().playState(), State::Ended, 20000);
        QCOMPARE(player.URL(), Path(file)); // a media that ended stays open
        const QList<Run> heard = Heard(Played());
        QVERIFY2(heard.size() == 1 && heard[0].frequency == frequency && Near(heard[0].seconds, 2),
                 qPrintable(Describe(heard)));
    }

    // Two calls in the same instant, as when two schedule entries fall due in
    // one second: the first stops at once (long before its 30 s), the second
    // plays whole, and nothing of the first is heard once it has begun.
    void secondCallReplacesFirst() {
        TWindowsMediaPlayer& player = NewPlayer();
        PlayFile(player.engine(), Path(u"long440.wav"_qs));
        PlayFile(player.engine(), Path(u"b880.mp3"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(player.engine().playState(), State::Ended, 20000);
        QCOMPARE(player.URL(), Path(u"b880.mp3"_qs));
        const QList<Run> runs = Played();
        qsizetype first = 0;
        double before = 0;
        for (; first < runs.size() && runs[first].frequency != 880; ++first)
            before += runs[first].seconds;
        QVERIFY2(first < runs.size() && before < 5, qPrintable(Describe(runs)));
        for (qsizetype i = first; i < runs.size(); ++i)
            QVERIFY2(runs[i].frequency != 440, qPrintable(Describe(runs)));
        const QList<Run> heard = Heard(runs.mid(first));
        QVERIFY2(heard.size() == 1 && Near(heard[0].seconds, 2), qPrintable(Describe(runs)));
    }

    // The staff paused the player part-way; the new media plays from its
    // start, and nothing the paused one had buffered is let out. The call may
    // come while the core is still seeking, or after it has settled.
    void pausedMediaIsReplacedAndNewOneStartsAtItsBeginning_data() {
        QTest::addColumn<int>("settleMs");
        QTest::newRow("seek in flight") << 0;
        QTest::newRow("seek settled") << 200;
    }
    void pausedMediaIsReplacedAndNewOneStartsAtItsBeginning() {
        QFETCH(int, settleMs);
        TWindowsMediaPlayer& player = NewPlayer();
        IMediaEngine& engine = player.engine();
        player.settings().setAutoStart(false);
        player.setURL(Path(u"long440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Paused, 20000);
        player.settings().setAutoStart(true);
        engine.seek(1.5);
        if (settleMs > 0) {
            QTest::qWait(settleMs);
            QVERIFY(std::abs(engine.position() - 1.5) < 0.05);
        }
        QCOMPARE(engine.playState(), State::Paused);

        PlayFile(player.engine(), Path(u"e880.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 20000);
        const QList<Run> heard = Heard(Played());
        QVERIFY2(heard.size() == 1 && heard[0].frequency == 880 && Near(heard[0].seconds, 2),
                 qPrintable(Describe(heard)));
    }

    // No file at the path: nothing changes, the current media plays on whole.
    // A FIFO, a device and links to them are no files either: the engine
    // would wait on a FIFO for a writer, or play a device without end.
    void noFileDoesNothing() {
        FifoWatch fifos;
        QVERIFY(fifos.Make(Path(u"fifo.wav"_qs)));
        QVERIFY(QFile::link(Path(u"fifo.wav"_qs), Path(u"fifolink.mp3"_qs)));
        QVERIFY(QFile::link(u"/dev/zero"_qs, Path(u"zero.wav"_qs)));
        const QStringList paths{Path(u"missing.wav"_qs),        m_dir.path(),
                                m_dir.path() + u"/"_qs,         u"http://example.com/a.mp3"_qs,
                                u"HTTP://example.com/a.wav"_qs, QString(),
                                Path(u"fifo.wav"_qs),           Path(u"fifolink.mp3"_qs),
                                Path(u"zero.wav"_qs),           u"/dev/urandom"_qs};
        TWindowsMediaPlayer& player = NewPlayer();
        PlayFile(player.engine(), Path(u"long440.wav"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(player.engine().position() > 0.2, 20000);
        for (const QString& path : paths) {
            PlayFile(player.engine(), path);
            QCOMPARE(player.URL(), Path(u"long440.wav"_qs));
            QVERIFY(player.engine().playState() == State::Playing ||
                    player.engine().playState() == State::Ended);
        }
        QTRY_COMPARE_WITH_TIMEOUT(player.engine().playState(), State::Ended, 30000);
        const QList<Run> runs = Played();
        QVERIFY2(runs.size() == 1 && runs[0].frequency == 440 && Near(runs[0].seconds, 30),
                 qPrintable(Describe(runs)));
        QCOMPARE(fifos.Opened(), QStringList());
    }

    // A relative path is a file in the current folder, whatever it looks like
    // to the engine: "-" is not standard input, "memory://..." no stream.
    void relativePathIsAFile_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("dash") << u"-"_qs;
        QTest::newRow("stream-like") << u"memory://clip"_qs;
    }
    void relativePathIsAFile() {
        QFETCH(QString, path);
        const QString folder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QDir().mkpath(u"memory:"_qs);
        QFile::remove(path);
        QVERIFY(QFile::copy(Path(u"a440.wav"_qs), path));
        TWindowsMediaPlayer& player = NewPlayer();
        PlayFile(player.engine(), path);
        QCOMPARE(player.URL(), path);
        const bool settled = QTest::qWaitFor(
            [&] {
                const State state = player.engine().playState();
                return state == State::Ended || state == State::Closed;
            },
            20000);
        QVERIFY(QDir::setCurrent(folder));
        QVERIFY(settled);
        QCOMPARE(player.engine().playState(), State::Ended);
        const QList<Run> heard = Heard(Played());
        QVERIFY2(heard.size() == 1 && heard[0].frequency == 440 && Near(heard[0].seconds, 2),
                 qPrintable(Describe(heard)));
    }

    // An existing file that cannot be decoded fails quietly; the next plays.
    void undecodableFileFailsQuietly() {
        TWindowsMediaPlayer& player = NewPlayer();
        PlayFile(player.engine(), Path(u"broken.mp3"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(player.engine().playState(), State::Closed, 20000);
        QCOMPARE(player.URL(), QString());
        PlayFile(player.engine(), Path(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(player.engine().playState(), State::Ended, 20000);
        const QList<Run> heard = Heard(Played());
        QVERIFY2(heard.size() == 1 && heard[0].frequency == 440, qPrintable(Describe(heard)));
    }

    // Volume 50 reaches mpv as 50 (its cubic curve: an eighth of the
    // amplitude), mute silences, and the setting holds across files.
    void volumeAndMuteReachTheSound() {
        TWindowsMediaPlayer& player = NewPlayer();
        auto& engine = static_cast<MpvEngine&>(player.engine());
        PlayFile(player.engine(), Path(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 20000);
        player.settings().setVolume(50);
        double volume = 0;
        QCOMPARE(mpv_get_property(engine.handle(), MpvProperty::Volume, MPV_FORMAT_DOUBLE, &volume),
                 0);
        QCOMPARE(volume, 50.0);
        PlayFile(player.engine(), Path(u"e880.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 20000);
        player.settings().setMute(true);
        PlayFile(player.engine(), Path(u"d660.flac"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(engine.playState(), State::Ended, 20000);
        QCOMPARE(player.settings().volume(), 50);

        const QList<Run> runs = Played();
        const QList<Run> heard = Heard(runs);
        QVERIFY2(heard.size() == 2 && heard[0].frequency == 440 && heard[1].frequency == 880,
                 qPrintable(Describe(runs)));
        const double ratio = heard[1].rms / heard[0].rms;
        QVERIFY2(ratio > 0.10 && ratio < 0.15, qPrintable(QString::number(ratio)));
        QVERIFY2(runs.last().frequency == 0 && Near(runs.last().seconds, 2),
                 qPrintable(Describe(runs)));
    }

    // Opening and starting a media never moves the keyboard focus.
    void playingKeepsTheFocus() {
        m_pcm = Path(u"focus.pcm"_qs);
        MpvEngine engine(PcmOptions(m_pcm));
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        auto* player = new TWindowsMediaPlayer(engine, &window);
        layout->addWidget(player);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QCOMPARE(QApplication::focusWidget(), edit);
        PlayFile(player->engine(), Path(u"a440.wav"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(player->engine().playState(), State::Ended, 20000);
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(QApplication::activeWindow(), &window);
    }
};

QTEST_MAIN(TestPlayFileMpv)
#include "test_playfile_mpv.moc"
