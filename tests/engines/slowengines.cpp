// Stand-ins for the engine modules that take their time to load, as the
// real ones do while the dynamic loader brings in their libraries, and make
// engines that only keep state.
#include "fakemediaengine.h"
#include "ispeechengine.h"
#include "mediaenginemodule.h"
#include "speechenginemodule.h"
#include "speechjob.h"

#include <chrono>
#include <thread>

using namespace announcer;

namespace {

const bool g_loaded = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return true;
}();

//! Finishes every utterance at once.
class InstantSpeechEngine final : public ISpeechEngine {
public:
    void Require() const override {}
    [[nodiscard]] int SampleRate() const override { return 22050; }
    [[nodiscard]] bool HasVoice(const std::string&) const override { return g_loaded; }
    [[nodiscard]] std::shared_ptr<ISpeechSink> DefaultOutput() const override { return {}; }
    void Post(Request request) override { request.job->Finish({}); }
};

} // namespace

extern "C" Q_DECL_EXPORT IMediaEngine* announcerCreateMediaEngine(const MpvOptions*, QString*) {
    return new FakeMediaEngine;
}

extern "C" Q_DECL_EXPORT ISpeechEngine* announcerSpeechEngine() {
    static InstantSpeechEngine engine;
    return &engine;
}
