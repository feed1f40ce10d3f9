// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ispeechengine.h"
#include "speecherror.h"
#include "speechjob.h"

#include <atomic>

namespace announcer {

//! A speech engine that speaks nothing and finishes every utterance at once;
//! counts what was posted to it.
class InstantSpeechEngine : public ISpeechEngine {
public:
    void require() const override {}
    [[nodiscard]] int sampleRate() const override { return 22050; }
    //! A voice for every language, named after it ("instant-804").
    [[nodiscard]] std::optional<Voice> voiceFor(std::optional<unsigned> langId) const override {
        return Voice{"instant-" +
                     (langId ? QString::number(*langId, 16).toStdString() : "default")};
    }
    [[nodiscard]] std::shared_ptr<ISpeechSink> defaultOutput() const override { return {}; }
    void post(Request request) override {
        ++posted;
        request.job->finish({});
    }
    [[nodiscard]] std::shared_ptr<IWaveFile> createWaveFile(const QString&,
                                                            const IWaveFile::Format&) override {
        throw ESpeechError(u"this engine writes no files"_qs);
    }

    std::atomic<int> posted{0};
};

} // namespace announcer
