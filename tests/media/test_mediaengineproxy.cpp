// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipfolder.h"
#include "fakemediaengine.h"
#include "mediaengineproxy.h"
#include "playfile.h"
#include "testfiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;
using State = IMediaEngine::State;

// The window's media engine while the real one loads: calls made before the
// engine arrives reach it in order, nothing waits, and without an engine
// nothing plays and nothing is thrown.
class TestMediaEngineProxy : public QObject {
    Q_OBJECT
private:
    ClipFolder m_folder;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_folder.Make(u"a.wav"_qs, QByteArray("RIFF"))); }

    void callsBeforeTheEngineReachItInOrder() {
        MediaEngineProxy proxy;
        QSignalSpy states(&proxy, &IMediaEngine::stateChanged);
        proxy.setAutoStart(true);
        proxy.setVolume(100);
        PlayFile(proxy, m_folder.clip);
        // Reported as asked, before any engine is there.
        QCOMPARE(proxy.media(), m_folder.clip);
        QCOMPARE(proxy.playState(), State::Opening);
        QCOMPARE(proxy.volume(), 100);
        QVERIFY(!proxy.ready());

        auto engine = std::make_unique<FakeMediaEngine>();
        FakeMediaEngine& fake = *engine;
        proxy.attach(std::move(engine));
        QCOMPARE(fake.calls, QStringList({u"Volume 100"_qs, u"Close"_qs,
                                          u"Open "_qs + m_folder.clip, u"Play"_qs}));
        QCOMPARE(proxy.playState(), State::Playing);
        QCOMPARE(states.last().first().value<State>(), State::Playing);

        // From now on every call and every signal goes straight through.
        QSignalSpy volumes(&proxy, &IMediaEngine::volumeChanged);
        proxy.stop();
        QCOMPARE(fake.calls.last(), u"Stop"_qs);
        fake.setVolume(40);
        QCOMPARE(volumes.size(), 1);
        QCOMPARE(proxy.volume(), 40);
    }

    void theLastOfSeveralClipsIsTheOneThatPlays() {
        MediaEngineProxy proxy;
        const QString second = m_folder.dir.filePath(u"b.wav"_qs);
        WriteFile(second, "RIFF");
        PlayFile(proxy, m_folder.clip);
        PlayFile(proxy, second);
        auto engine = std::make_unique<FakeMediaEngine>();
        FakeMediaEngine& fake = *engine;
        proxy.attach(std::move(engine));
        QCOMPARE(fake.media(), second);
        QCOMPARE(fake.playState(), State::Playing);
    }

    void aRefusedCallBeforeTheEngineIsLoggedNotThrown() {
        MediaEngineProxy proxy;
        PlayFile(proxy, m_folder.clip);
        auto engine = std::make_unique<FakeMediaEngine>();
        engine->failing = {u"Close"_qs};
        FakeMediaEngine& fake = *engine;
        proxy.attach(std::move(engine));
        // The rest still reaches the engine: the clip plays.
        QCOMPARE(fake.media(), m_folder.clip);
        // Refusals after Attach reach the caller as from the engine itself.
        QVERIFY_THROWS_EXCEPTION(EMediaError, proxy.Close());
    }

    void withoutAnEngineNothingPlays() {
        MediaEngineProxy proxy;
        PlayFile(proxy, m_folder.clip);
        QSignalSpy states(&proxy, &IMediaEngine::stateChanged);
        proxy.fail(u"announcer-mpv.so was not found"_qs);
        QVERIFY(proxy.failed());
        QCOMPARE(proxy.playState(), State::Closed);
        QCOMPARE(proxy.media(), QString());
        QCOMPARE(states.size(), 1);

        PlayFile(proxy, m_folder.clip); // silently nothing
        proxy.setVolume(30);
        QCOMPARE(proxy.playState(), State::Closed);
        QCOMPARE(proxy.media(), QString());
        QCOMPARE(proxy.volume(), 30);
        QCOMPARE(proxy.createVideoWidget(nullptr), nullptr);
        // An engine arriving after the failure is not taken.
        proxy.attach(std::make_unique<FakeMediaEngine>());
        QVERIFY(!proxy.ready());
    }

    // The list of outputs asked for before the engine comes is answered once
    // it is in, or empty when it will not come; the engine's word on outputs
    // reaches the proxy's listeners.
    void theOutputListWaitsForTheEngineWithoutBlocking() {
        const auto answers = [](MediaEngineProxy& proxy, QList<int>& sizes) {
            QObject::connect(
                &proxy, &IMediaEngine::audioDevicesListed,
                [&sizes](const auto& devices, const QString&) { sizes << int(devices.size()); });
        };
        MediaEngineProxy proxy;
        QList<int> sizes;
        answers(proxy, sizes);
        proxy.listAudioDevices();
        QVERIFY(sizes.isEmpty());
        QVERIFY(!proxy.playTestSound(u"auto"_qs));
        auto engine = std::make_unique<FakeMediaEngine>();
        FakeMediaEngine& fake = *engine;
        proxy.attach(std::move(engine));
        QCOMPARE(sizes, QList<int>{3});
        QSignalSpy noOutput(&proxy, &IMediaEngine::noSoundOutput);
        QSignalSpy tested(&proxy, &IMediaEngine::testSoundFinished);
        QVERIFY(proxy.playTestSound(u"pulse/amp"_qs));
        fake.FinishTestSound(true);
        Q_EMIT fake.noSoundOutput(m_folder.clip);
        QCOMPARE(tested.size(), 1);
        QCOMPARE(noOutput.size(), 1);

        MediaEngineProxy failing;
        QList<int> none;
        answers(failing, none);
        failing.listAudioDevices();
        failing.fail(u"gone"_qs);
        QCOMPARE(none, QList<int>{0});
    }
};

QTEST_GUILESS_MAIN(TestMediaEngineProxy)
#include "test_mediaengineproxy.moc"
