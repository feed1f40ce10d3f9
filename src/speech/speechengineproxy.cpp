// SPDX-License-Identifier: GPL-3.0-or-later
#include "speechengineproxy.h"

#include "speecherror.h"

namespace announcer {

void SpeechEngineProxy::Attach(ISpeechEngine& engine) {
    {
        std::lock_guard lock(m_mutex);
        if (m_done)
            return;
        m_engine = &engine;
        m_done = true;
    }
    m_settled.notify_all();
}

void SpeechEngineProxy::Fail(const QString& reason) {
    {
        std::lock_guard lock(m_mutex);
        if (m_done)
            return;
        m_error = reason;
        m_done = true;
    }
    m_settled.notify_all();
}

bool SpeechEngineProxy::Settled() const {
    std::lock_guard lock(m_mutex);
    return m_done;
}

ISpeechEngine& SpeechEngineProxy::engine() const {
    std::unique_lock lock(m_mutex);
    m_settled.wait(lock, [this] { return m_done; });
    if (!m_engine)
        throw ESpeechError(m_error);
    return *m_engine;
}

void SpeechEngineProxy::Require() const {
    engine().Require();
}

int SpeechEngineProxy::SampleRate() const {
    return engine().SampleRate();
}

std::optional<ISpeechEngine::Voice>
SpeechEngineProxy::voiceFor(std::optional<unsigned> langId) const {
    return engine().voiceFor(langId);
}

std::shared_ptr<ISpeechSink> SpeechEngineProxy::DefaultOutput() const {
    return engine().DefaultOutput();
}

void SpeechEngineProxy::Post(Request request) {
    engine().Post(std::move(request));
}

void SpeechEngineProxy::SetAudioDevice(const QString& mediaDeviceName) {
    engine().SetAudioDevice(mediaDeviceName);
}

std::shared_ptr<IWaveFile> SpeechEngineProxy::CreateWaveFile(const QString& fileName,
                                                             const IWaveFile::Format& format) {
    return engine().CreateWaveFile(fileName, format);
}

} // namespace announcer
