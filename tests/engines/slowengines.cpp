// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the engine modules that take their time to load, as the
// real ones do while the dynamic loader brings in their libraries, and make
// engines that only keep state.
#include "fakemediaengine.h"
#include "fakesoundfileengine.h"
#include "ispeechoutputs.h"
#include "ispeechsynthesizer.h"
#include "mediaenginemodule.h"
#include "soundenginemodule.h"
#include "speechenginemodule.h"
#include "speecherror.h"
#include "speechoutputsmodule.h"

#include <chrono>
#include <thread>

using namespace announcer;

namespace {

// The modules' load time: this runs while the dynamic loader brings the
// module in.
[[maybe_unused]] const bool g_loaded = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return true;
}();

//! A speech engine that has one voice and says nothing in it.
class InstantSynthesizer final : public ISpeechSynthesizer {
public:
    [[nodiscard]] std::string name() const override { return "instant"; }
    QString start() override { return {}; }
    [[nodiscard]] std::optional<ISpeechEngine::Voice>
    voiceFor(std::optional<unsigned>) const override {
        return ISpeechEngine::Voice{"voice"};
    }
    [[nodiscard]] int sampleRate(const std::string&) const override { return 22050; }
    QString render(const std::string&, const QString&, unsigned, Target&) override { return {}; }
};

//! Speakers that take and drop everything; no files.
class DroppingOutputs final : public ISpeechOutputs {
    struct Drop final : ISpeechSink {
        void begin(int, std::shared_ptr<const SpeechJob>) override {}
        void write(std::span<const std::int16_t>) override {}
        void end(std::function<void()> delivered) override {
            if (delivered)
                delivered();
        }
    };

public:
    [[nodiscard]] std::shared_ptr<ISpeechSink> defaultOutput() const override { return m_drop; }
    void setAudioDevice(const QString&) override {}
    [[nodiscard]] std::shared_ptr<IWaveFile>
    createWaveFile(const QString&, const IWaveFile::Format&, int) override {
        throw ESpeechError(u"these outputs write no files"_qs);
    }

private:
    std::shared_ptr<Drop> m_drop = std::make_shared<Drop>();
};

} // namespace

extern "C" Q_DECL_EXPORT IMediaEngine* announcerCreateMediaEngine(const QVariantMap&, QString*) {
    return new FakeMediaEngine;
}

extern "C" Q_DECL_EXPORT ISoundFileEngine* announcerCreateSoundEngine(QString*) {
    return new FakeSoundFileEngine;
}

extern "C" Q_DECL_EXPORT ISpeechSynthesizer* announcerSpeechEngine() {
    static InstantSynthesizer engine;
    return &engine;
}

extern "C" Q_DECL_EXPORT ISpeechOutputs* announcerSpeechOutputs() {
    static DroppingOutputs outputs;
    return &outputs;
}
