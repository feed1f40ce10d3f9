#include "speechengineproxy.h"
#include "speecherror.h"
#include "speechjob.h"
#include "tspvoice.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace announcer;

namespace {

//! Speaks nothing and finishes every utterance at once.
class InstantEngine final : public ISpeechEngine {
public:
    void Require() const override {}
    [[nodiscard]] int SampleRate() const override { return 22050; }
    [[nodiscard]] bool HasVoice(const std::string&) const override { return true; }
    [[nodiscard]] std::shared_ptr<ISpeechSink> DefaultOutput() const override { return {}; }
    void Post(Request request) override {
        ++posted;
        request.job->Finish({});
    }
    std::atomic<int> posted{0};
};

} // namespace

// The window's speech engine while the real one loads: a voice that speaks
// before the load has ended waits for it, then speaks; a load that failed is
// the error a missing engine raises.
class TestSpeechEngineProxy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void speechBeforeTheEngineWaitsForIt() {
        SpeechEngineProxy proxy;
        InstantEngine engine;
        std::atomic<bool> attached{false};
        std::thread loader([&] {
            QTest::qSleep(200);
            attached = true;
            proxy.Attach(engine);
        });
        TSpVoice voice(proxy);
        voice.Speak(u"<LANG LANGID=\"804\">你好"_qs, TSpVoice::FlagAsync);
        // Speak could only have returned once the engine was there.
        QVERIFY(attached);
        QVERIFY(voice.WaitUntilDone(5000));
        QCOMPARE(engine.posted.load(), 1);
        loader.join();
        QVERIFY(proxy.Settled());
    }

    void aFailedLoadIsTheEnginesError() {
        SpeechEngineProxy proxy;
        proxy.Fail(u"The speech engine could not be loaded: announcer-espeak.so was not found"_qs);
        TSpVoice voice(proxy);
        try {
            voice.Speak(u"hello"_qs, TSpVoice::FlagAsync);
            QFAIL("no error raised");
        } catch (const ESpeechError& error) {
            QVERIFY(error.message().contains(u"announcer-espeak.so"_qs));
        }
        // Only the first outcome counts.
        InstantEngine engine;
        proxy.Attach(engine);
        QVERIFY_THROWS_EXCEPTION(ESpeechError, proxy.Require());
    }
};

QTEST_GUILESS_MAIN(TestSpeechEngineProxy)
#include "test_speechengineproxy.moc"
