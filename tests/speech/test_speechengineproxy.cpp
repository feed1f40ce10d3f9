// SPDX-License-Identifier: GPL-3.0-or-later
#include "instantspeechengine.h"
#include "speechengineproxy.h"
#include "speecherror.h"
#include "speechjob.h"
#include "tspfilestream.h"
#include "tspvoice.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace announcer;

// The window's speech engine while the real one loads: a voice that speaks
// before the load has ended waits for it, then speaks; a load that failed is
// the error a missing engine raises.
class TestSpeechEngineProxy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void speechBeforeTheEngineWaitsForIt() {
        SpeechEngineProxy proxy;
        InstantSpeechEngine engine;
        std::atomic<bool> attached{false};
        std::thread loader([&] {
            QTest::qSleep(200);
            attached = true;
            proxy.attach(engine);
        });
        TSpVoice voice(proxy);
        voice.Speak(u"<LANG LANGID=\"804\">你好"_qs, TSpVoice::FlagAsync);
        // Speak could only have returned once the engine was there.
        QVERIFY(attached);
        QVERIFY(voice.WaitUntilDone(5000));
        QCOMPARE(engine.posted.load(), 1);
        loader.join();
        QVERIFY(proxy.settled());
    }

    void aFailedLoadIsTheEnginesError() {
        SpeechEngineProxy proxy;
        proxy.fail(u"The speech engine could not be loaded: announcer-espeak.so was not found"_qs);
        TSpVoice voice(proxy);
        try {
            voice.Speak(u"hello"_qs, TSpVoice::FlagAsync);
            QFAIL("no error raised");
        } catch (const ESpeechError& error) {
            QVERIFY(error.message().contains(u"announcer-espeak.so"_qs));
        }
        // A save needs the engine too (it writes the file), and says the same.
        QTemporaryDir dir;
        const QString wave = dir.filePath(u"saved.wav"_qs);
        TSpFileStream stream(proxy);
        try {
            stream.Open(wave);
            QFAIL("no error raised");
        } catch (const ESpeechError& error) {
            QVERIFY(error.message().contains(u"announcer-espeak.so"_qs));
        }
        QVERIFY(!stream.isOpen());
        QVERIFY(QDir(dir.path()).isEmpty());
        // Only the first outcome counts.
        InstantSpeechEngine engine;
        proxy.attach(engine);
        QVERIFY_THROWS_EXCEPTION(ESpeechError, proxy.require());
    }
};

QTEST_GUILESS_MAIN(TestSpeechEngineProxy)
#include "test_speechengineproxy.moc"
