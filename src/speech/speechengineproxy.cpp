// SPDX-License-Identifier: GPL-3.0-or-later
#include "speechengineproxy.h"

#include "speecherror.h"

namespace announcer {

// Holds callers back until the real engine is known, then passes their calls on to it. The first
// attach or fail settles the outcome under m_mutex, and later ones return without effect. Every
// ISpeechEngine call goes through engine(), which waits on m_settled and then returns the engine
// or throws the stored reason, so callers block for as long as neither has been called.
void SpeechEngineProxy::attach(ISpeechEngine& engine) {
    {
        std::lock_guard lock(m_mutex);
        if (m_done)
            return;
        m_engine = &engine;
        m_done = true;
    }
    m_settled.notify_all();
}

void SpeechEngineProxy::fail(const QString& reason) {
    {
        std::lock_guard lock(m_mutex);
        if (m_done)
            return;
        m_error = reason;
        m_done = true;
    }
    m_settled.notify_all();
}

bool SpeechEngineProxy::settled() const {
    std::lock_guard lock(m_mutex);
    return m_done;
}

// The predicate lets a call that comes after the load pass without waiting. The lock ends with
// this method, so the forwarded call runs without m_mutex and a slow one does not hold up others.
ISpeechEngine& SpeechEngineProxy::engine() const {
    std::unique_lock lock(m_mutex);
    m_settled.wait(lock, [this] { return m_done; });
    if (!m_engine)
        throw ESpeechError(m_error);
    return *m_engine;
}

void SpeechEngineProxy::require() const {
    engine().require();
}

int SpeechEngineProxy::sampleRate() const {
    return engine().sampleRate();
}

std::optional<ISpeechEngine::Voice>
SpeechEngineProxy::voiceFor(std::optional<unsigned> langId) const {
    return engine().voiceFor(langId);
}

std::shared_ptr<ISpeechSink> SpeechEngineProxy::defaultOutput() const {
    return engine().defaultOutput();
}

void SpeechEngineProxy::post(Request request) {
    engine().post(std::move(request));
}

void SpeechEngineProxy::setAudioDevice(const QString& mediaDeviceName) {
    engine().setAudioDevice(mediaDeviceName);
}

std::shared_ptr<IWaveFile> SpeechEngineProxy::createWaveFile(const QString& fileName,
                                                             const IWaveFile::Format& format) {
    return engine().createWaveFile(fileName, format);
}

} // namespace announcer
