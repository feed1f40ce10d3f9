// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakemediaengine.h"
#include "fakesoundfileengine.h"
#include "mediarouter.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace announcer;
using State = IMediaEngine::State;

namespace {

//! What the window does with a clip (PlayFile, less its check that the file
//! exists: these files are names only).
void PlayFile(IMediaEngine& engine, const QString& path) {
    engine.Close();
    engine.Open(path);
    engine.play();
}

//! A router over a fake sound file engine, whose full engine (a fake too)
//! arrives when asked for, or when the test hands it over.
struct Router {
    explicit Router(bool withSound = true, bool attachAtOnce = true) {
        auto engine = std::make_unique<FakeSoundFileEngine>();
        sound = withSound ? engine.get() : nullptr;
        router = std::make_unique<MediaRouter>(withSound ? std::move(engine) : nullptr,
                                               [this, attachAtOnce] {
                                                   ++loads;
                                                   if (attachAtOnce)
                                                       attachFull();
                                               });
    }
    void attachFull() {
        auto engine = std::make_unique<FakeMediaEngine>();
        full = engine.get();
        router->fullEngine().attach(std::move(engine));
    }

    FakeSoundFileEngine* sound{};
    FakeMediaEngine* full{};
    int loads{0};
    std::unique_ptr<MediaRouter> router;
};

} // namespace

// Which engine plays what: the sound file engine the files it takes, on the
// outputs it plays on; the full engine, loaded once and only when needed,
// the rest; never both at once.
class TestMediaRouter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachFileGoesToTheEngineThatPlaysIt_data() {
        QTest::addColumn<bool>("withSound");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("bySound");
        QTest::newRow("wav") << true << u"auto"_qs << u"a.wav"_qs << true;
        QTest::newRow("mp3 on a pulse sink") << true << u"pulse/amp"_qs << u"a.mp3"_qs << true;
        QTest::newRow("video") << true << u"auto"_qs << u"v.mp4"_qs << false;
        QTest::newRow("wma") << true << u"auto"_qs << u"a.wma"_qs << false;
        QTest::newRow("wav on ALSA") << true << u"alsa/hw:0"_qs << u"a.wav"_qs << false;
        QTest::newRow("wav on PipeWire") << true << u"pipewire/x"_qs << u"a.wav"_qs << false;
        QTest::newRow("no sound file engine") << false << u"auto"_qs << u"a.wav"_qs << false;
    }
    void eachFileGoesToTheEngineThatPlaysIt() {
        QFETCH(bool, withSound);
        QFETCH(QString, device);
        QFETCH(QString, file);
        QFETCH(bool, bySound);
        Router r(withSound);
        r.router->setAudioDevice(device);
        PlayFile(*r.router, file);
        QCOMPARE(r.router->media(), file);
        QCOMPARE(r.router->playState(), State::Playing);
        QCOMPARE(r.loads, bySound ? 0 : 1);
        if (bySound)
            QVERIFY(r.sound->calls.contains(u"Open "_qs + file));
        else
            QVERIFY(r.full->calls.contains(u"Open "_qs + file));
        if (r.sound && !bySound)
            QVERIFY(!r.sound->calls.contains(u"Open "_qs + file));
    }

    // Settings reach both engines, the full one when it arrives.
    void settingsGoToBoth() {
        Router r(true, false);
        r.router->setVolume(30);
        r.router->setMute(true);
        r.router->setAutoStart(false);
        r.router->setAudioDevice(u"pulse/amp"_qs);
        QCOMPARE(r.sound->calls, QStringList({u"Volume 30"_qs, u"Mute 1"_qs, u"AutoStart 0"_qs,
                                              u"AudioDevice pulse/amp"_qs}));
        QCOMPARE(r.loads, 0);
        r.router->Open(u"v.mp4"_qs);
        QCOMPARE(r.loads, 1);
        QCOMPARE(r.router->playState(), State::Paused); // kept, as autoStart is off
        r.attachFull();
        QCOMPARE(r.full->calls, QStringList({u"Volume 30"_qs, u"Mute 1"_qs,
                                             u"AudioDevice pulse/amp"_qs, u"Open v.mp4"_qs}));
        QVERIFY(!r.full->autoStart());
        QCOMPARE(r.router->playState(), State::Paused);
        QCOMPARE(r.router->volume(), 30);
        QVERIFY(r.router->mute());
        QCOMPARE(r.router->currentAudioDevice(), u"pulse/amp"_qs);
    }

    // The full engine is asked for once, by the first file that needs it;
    // the calls made meanwhile reach it in order.
    void theFullEngineLoadsOnceWhenNeeded() {
        Router r(true, false);
        PlayFile(*r.router, u"a.wav"_qs);
        PlayFile(*r.router, u"b.mp3"_qs);
        QCOMPARE(r.loads, 0);
        QVERIFY(!r.router->fullEngineRequested());
        PlayFile(*r.router, u"v.mp4"_qs);
        r.router->pause();
        QCOMPARE(r.router->playState(), State::Paused);
        PlayFile(*r.router, u"w.mkv"_qs);
        QCOMPARE(r.loads, 1);
        r.attachFull();
        QCOMPARE(r.full->calls.mid(r.full->calls.indexOf(u"Open v.mp4"_qs)),
                 QStringList({u"Open v.mp4"_qs, u"Play"_qs, u"Pause"_qs, u"Close"_qs,
                              u"Open w.mkv"_qs, u"Play"_qs}));
        QCOMPARE(r.router->playState(), State::Playing);
        QCOMPARE(r.router->media(), u"w.mkv"_qs);
        PlayFile(*r.router, u"x.avi"_qs);
        QCOMPARE(r.loads, 1);
    }

    // Opening on one engine closes the other; the state and signals are
    // those of the engine holding the media.
    void onlyOneEngineSounds() {
        Router r;
        QSignalSpy states(r.router.get(), &IMediaEngine::stateChanged);
        QSignalSpy media(r.router.get(), &IMediaEngine::mediaChanged);
        QSignalSpy silent(r.router.get(), &IMediaEngine::noSoundOutput);
        PlayFile(*r.router, u"a.wav"_qs);
        QCOMPARE(r.router->playState(), State::Playing);
        Q_EMIT r.sound->noSoundOutput(u"a.wav"_qs);
        PlayFile(*r.router, u"v.mp4"_qs);
        Q_EMIT r.sound->noSoundOutput(u"a.wav"_qs); // late
        Q_EMIT r.full->noSoundOutput(u"v.mp4"_qs);
        QCOMPARE(silent.size(), 2);
        QCOMPARE(silent.last().first().toString(), u"v.mp4"_qs);
        QCOMPARE(r.sound->playState(), State::Closed);
        QCOMPARE(r.sound->calls.last(), u"Close"_qs);
        QCOMPARE(r.full->playState(), State::Playing);
        // The sound file engine's own closing was not the router's.
        QCOMPARE(media.last().first().toString(), u"v.mp4"_qs);
        r.sound->End(); // a late signal of the engine not holding the media
        QCOMPARE(states.last().first().value<State>(), State::Playing);

        PlayFile(*r.router, u"b.mp3"_qs);
        QCOMPARE(r.full->playState(), State::Closed);
        QCOMPARE(r.full->calls.last(), u"Close"_qs);
        QCOMPARE(r.router->media(), u"b.mp3"_qs);
        r.router->pause();
        QCOMPARE(r.sound->calls.last(), u"Pause"_qs);
        QCOMPARE(r.router->playState(), State::Paused);
        r.sound->End();
        QCOMPARE(states.last().first().value<State>(), State::Ended);
        QCOMPARE(r.router->playState(), State::Ended);
        QVERIFY(!r.router->hasVideo());
        r.router->Close();
        QCOMPARE(r.router->playState(), State::Closed);
        QCOMPARE(r.router->media(), QString());
    }

    // The list of outputs and the test sound are the sound file engine's:
    // asking for them loads no full engine, and nothing waits. Without a
    // sound file engine the full engine lists them once it has loaded; the
    // list is empty when it cannot come.
    void theOutputListDoesNotLoadTheFullEngine() {
        struct Answer {
            int count{0};
            QList<IMediaEngine::AudioDevice> devices;
            QString current;
        };
        const auto listen = [](MediaRouter& router, Answer& answer) {
            QObject::connect(&router, &IMediaEngine::audioDevicesListed,
                             [&answer](const auto& devices, const QString& current) {
                                 ++answer.count;
                                 answer.devices = devices;
                                 answer.current = current;
                             });
        };
        Router r(true, false);
        Answer fromSound;
        listen(*r.router, fromSound);
        r.router->setAudioDevice(u"pulse/amp"_qs);
        r.router->listAudioDevices();
        QCOMPARE(r.loads, 0);
        QCOMPARE(r.sound->listings, 1);
        QCOMPARE(fromSound.count, 1);
        QCOMPARE(fromSound.devices, r.sound->devices);
        QCOMPARE(fromSound.current, u"pulse/amp"_qs);
        QVERIFY(!r.router->playTestSound(u"pulse/amp"_qs)); // the fake has none
        QCOMPARE(r.loads, 0);

        Router only(false, false);
        Answer fromFull;
        listen(*only.router, fromFull);
        only.router->listAudioDevices();
        QCOMPARE(only.loads, 1);
        QCOMPARE(fromFull.count, 0); // it comes once the engine is in
        only.attachFull();
        QCOMPARE(fromFull.count, 1);
        QCOMPARE(fromFull.devices, only.full->devices);
        QCOMPARE(fromFull.current, u"auto"_qs);

        Router none(false, false);
        Answer nothing;
        listen(*none.router, nothing);
        none.router->listAudioDevices();
        none.router->fullEngine().fail(u"gone"_qs);
        QCOMPARE(nothing.count, 1);
        QVERIFY(nothing.devices.isEmpty());

        // Files only the full engine plays are then dropped; the sound file
        // engine plays on.
        Router failed(true, false);
        failed.router->setFullEngineLoader(
            [&failed] { failed.router->fullEngine().fail(u"gone"_qs); });
        PlayFile(*failed.router, u"v.mp4"_qs);
        QCOMPARE(failed.router->playState(), State::Closed);
        PlayFile(*failed.router, u"a.wav"_qs);
        QCOMPARE(failed.router->playState(), State::Playing);
    }

    // A media that plays to no sound output is told by the engine holding it.
    void noSoundOutputComesFromTheEngineHoldingTheMedia() {
        Router r;
        QStringList told;
        connect(r.router.get(), &IMediaEngine::noSoundOutput,
                [&told](const QString& path) { told << path; });
        PlayFile(*r.router, u"a.wav"_qs);
        Q_EMIT r.sound->noSoundOutput(u"a.wav"_qs);
        PlayFile(*r.router, u"v.mp4"_qs);
        Q_EMIT r.sound->noSoundOutput(u"a.wav"_qs); // no longer the one that plays
        Q_EMIT r.full->noSoundOutput(u"v.mp4"_qs);
        QCOMPARE(told, (QStringList{u"a.wav"_qs, u"v.mp4"_qs}));
    }
};

QTEST_MAIN(TestMediaRouter)
#include "test_mediarouter.moc"
