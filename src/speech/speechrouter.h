// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ispeechengine.h"
#include "ispeechoutputs.h"
#include "speechscheduler.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace announcer {

class ISpeechSynthesizer;

//! The speech engine the voices speak through, over the engines of the
//! speech modules (as MediaRouter is for media): it picks the engine for
//! each part of an utterance, renders on the layer's one thread
//! (SpeechScheduler) and sends the sound to the layer's outputs.
//!
//! The engines are asked in order, the preferred one first: a language's
//! voice is the first engine's that has one, and a part whose engine fails
//! before it said anything of it is said by the next engine with a voice
//! for its language. An engine that cannot start is left out; with none
//! started every call raises the first one's failure.
//!
//! Call order: any call from any thread; the engines and outputs outlive
//! the router.
class SpeechRouter final : public ISpeechEngine {
public:
    //! Starts every engine on the render thread and waits until each has
    //! answered. preferred: the name of the engine to ask first (a setting;
    //! empty or unknown: the order given).
    SpeechRouter(std::vector<ISpeechSynthesizer*> engines, std::shared_ptr<ISpeechOutputs> outputs,
                 const std::string& preferred = {});
    ~SpeechRouter() override;
    SpeechRouter(const SpeechRouter&) = delete;
    SpeechRouter& operator=(const SpeechRouter&) = delete;

    void require() const override;
    //! The rate of the default voice (Mandarin).
    [[nodiscard]] int sampleRate() const override;
    //! The voice's name says its engine ("espeak-ng/en-us").
    [[nodiscard]] std::optional<Voice> voiceFor(std::optional<unsigned> langId) const override;
    [[nodiscard]] std::shared_ptr<ISpeechSink> defaultOutput() const override;
    void post(Request request) override;
    [[nodiscard]] std::shared_ptr<IWaveFile>
    createWaveFile(const QString& fileName, const IWaveFile::Format& format) override;
    void setAudioDevice(const QString& mediaDeviceName) override;

    //! The engines that started, in the order they are asked.
    [[nodiscard]] std::vector<std::string> engineNames() const;

private:
    //! The voice of the first started engine that speaks langId, skipping
    //! those in `except`.
    [[nodiscard]] std::optional<SpeechScheduler::Voiced>
    voiced(std::optional<unsigned> langId,
           const std::vector<const ISpeechSynthesizer*>& except = {}) const;

    std::vector<ISpeechSynthesizer*> m_engines; //!< the ones that started, in order
    QString m_failure;                          //!< why none started
    std::shared_ptr<ISpeechOutputs> m_outputs;
    std::unique_ptr<SpeechScheduler> m_scheduler;
};

} // namespace announcer
