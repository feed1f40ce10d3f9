/*
 * Turns each Speak() call into a job for the shared speech engine and keeps count of the jobs not
 * yet finished. The engine's worker reports through a callback that lowers the count and stores
 * the first failure in State; WaitUntilDone() sleeps on that count. A failure of asynchronous
 * speech surfaces as an exception from the next Speak() or completed wait. State is held jointly
 * by the voice and its callbacks, so a job may finish after the voice is gone.
 */
#include "tspvoice.h"

#include "sapilangtag.h"
#include "speechengine.h"
#include "speecherror.h"
#include "tspfilestream.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// What the engine's worker reports back: the utterances still pending and the
// first failure not yet raised.
struct TSpVoice::State {
    std::mutex mutex;
    std::condition_variable idle;
    int pending{0};
    QString error;
    // One flag for all jobs of this voice; the destructor sets it and does not wait for them.
    std::shared_ptr<std::atomic<bool>> cancel{std::make_shared<std::atomic<bool>>(false)};
};

namespace {
constexpr int NativeFormatType = 22; // 22 kHz, 16-bit, mono: espeak-ng's own
} // namespace

TSpVoice::TSpVoice()
    : m_state{std::make_shared<State>()} {}

TSpVoice::~TSpVoice() {
    *m_state->cancel = true;
}

int TSpVoice::Speak(const QString& text, int flags) {
    SpeechEngine& engine = SpeechEngine::Instance();
    engine.Require();
    // An earlier failure is thrown here, before the new text is queued.
    raisePending();

    const SapiLangTag::Split split = SapiLangTag::SplitLeadingTag(text);
    const std::string voice = SapiLangTag::VoiceForLangId(split.langId);
    if (!engine.HasVoice(voice))
        throw ESpeechError(
            QStringLiteral("No voice is installed for the language %1 "
                           "(espeak-ng voice \"%2\").")
                .arg(split.langId ? QString::number(*split.langId, 16) : QStringLiteral("default"),
                     QString::fromStdString(voice)));

    SpeechEngine::Job job;
    job.voice = voice;
    job.text = split.text;
    // The sink is settled now: changing the output later does not redirect an utterance already
    // queued. A stream that is not open falls back to the default output.
    job.sink = m_output && m_output->IsOpen() ? m_output->Sink() : engine.DefaultOutput();
    job.cancel = m_state->cancel;
    job.done = [state = m_state](const QString& error) {
        {
            std::lock_guard lock(state->mutex);
            --state->pending;
            if (state->error.isEmpty())
                state->error = error;
        }
        state->idle.notify_all();
    };
    {
        std::lock_guard lock(m_state->mutex);
        // Counted before Post(), since the worker may finish the job before Post() returns and
        // would take the count below zero.
        ++m_state->pending;
    }
    try {
        engine.Post(std::move(job));
    } catch (...) {
        std::lock_guard lock(m_state->mutex);
        --m_state->pending;
        throw;
    }
    if (!(flags & FlagAsync))
        WaitUntilDone(-1);
    return ++m_lastStream;
}

void TSpVoice::SetAudioOutputStream(TSpFileStream* stream) {
    if (stream && m_allowFormatChange && !stream->IsOpen())
        stream->SetFormatType(NativeFormatType);
    m_output = stream;
}

bool TSpVoice::WaitUntilDone(int timeoutMs) {
    {
        std::unique_lock lock(m_state->mutex);
        const auto done = [this] { return m_state->pending == 0; };
        // A negative timeout waits without limit; 0 only tests. A timeout leaves any stored error
        // for a later call.
        if (timeoutMs < 0)
            m_state->idle.wait(lock, done);
        else if (!m_state->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), done))
            return false;
    }
    // Called after the lock is released, because it takes the same non-recursive mutex.
    raisePending();
    return true;
}

void TSpVoice::raisePending() {
    QString error;
    {
        std::lock_guard lock(m_state->mutex);
        // The swap empties the stored error, so each failure is raised once.
        error.swap(m_state->error);
    }
    if (!error.isEmpty())
        throw ESpeechError(error);
}
