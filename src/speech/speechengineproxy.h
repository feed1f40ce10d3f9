// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ispeechengine.h"

#include <QString>

#include <condition_variable>
#include <mutex>

namespace announcer {

//! The speech engine the window holds while the real one is still being
//! loaded (the engine module loads after the window is shown). A voice must
//! know before it speaks whether the engine works and which voices it has,
//! so every call waits until the load has ended (right after start-up, the
//! rest of a load already under way; at once after that) and then goes to
//! the engine.
//!
//! When the engine cannot be had (Fail), every call raises ESpeechError with
//! the reason, as an engine that could not be initialised does.
//!
//! Call order: Attach or Fail once, from any thread; the ISpeechEngine calls
//! from any thread, at any time.
class SpeechEngineProxy final : public ISpeechEngine {
public:
    SpeechEngineProxy() = default;
    SpeechEngineProxy(const SpeechEngineProxy&) = delete;
    SpeechEngineProxy& operator=(const SpeechEngineProxy&) = delete;

    //! engine must outlive the proxy.
    void attach(ISpeechEngine& engine);
    void fail(const QString& reason);
    //! True once Attach or Fail was called.
    [[nodiscard]] bool settled() const;

    void require() const override;
    [[nodiscard]] int sampleRate() const override;
    [[nodiscard]] std::optional<Voice> voiceFor(std::optional<unsigned> langId) const override;
    [[nodiscard]] std::shared_ptr<ISpeechSink> defaultOutput() const override;
    void post(Request request) override;
    void setAudioDevice(const QString& mediaDeviceName) override;
    [[nodiscard]] std::shared_ptr<IWaveFile>
    createWaveFile(const QString& fileName, const IWaveFile::Format& format) override;

private:
    //! Waits until the load has ended; the engine, or raises the failure.
    ISpeechEngine& engine() const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_settled;
    ISpeechEngine* m_engine{nullptr};
    QString m_error;
    bool m_done{false};
};

} // namespace announcer
