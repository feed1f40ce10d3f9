/*
 * Runs espeak-ng on one worker thread and hands its samples to the sink of each queued utterance.
 * The constructor starts run() and waits until the engine and its voice list are set up; Post()
 * then queues jobs, which run() takes one at a time and speak() synthesises. Samples reach the
 * sink through SynthCallback, which finds the current job in g_current. The sample rate, voice set
 * and start-up error are fixed before the constructor returns, so they are read without m_mutex.
 */
#include "speechengine.h"

#include "audiodevicesink.h"
#include "sapilangtag.h"
#include "speecherror.h"

#include <espeak-ng/speak_lib.h>

#include <vector>

namespace {

// Volume 100 clips Mandarin; 75 keeps every voice clean.
constexpr int Volume = 75;

// The utterance the worker is synthesising; read by the synthesis callback,
// which runs on the worker thread inside espeak_Synth.
struct Current {
    // Borrowed from the job that speak() holds, so these pointers are good only until speak()
    // clears g_current.
    ISpeechSink* sink{nullptr};
    const std::atomic<bool>* cancel{nullptr};
    const std::atomic<bool>* abort{nullptr};
};
Current g_current;

int SynthCallback(short* wav, int count, espeak_EVENT*) {
    if ((g_current.cancel && *g_current.cancel) || (g_current.abort && *g_current.abort))
        return 1; // stop this utterance
    // count is in samples, not bytes. espeak-ng also calls with a null wav to mark the end of
    // synthesis.
    if (wav && count > 0 && g_current.sink)
        g_current.sink->Write(
            {reinterpret_cast<const std::int16_t*>(wav), static_cast<std::size_t>(count)});
    return 0;
}

} // namespace

SpeechEngine& SpeechEngine::Instance() {
    static SpeechEngine engine;
    return engine;
}

SpeechEngine::SpeechEngine()
    : m_defaultOutput{std::make_shared<TAudioDeviceSink>()} {
    // Started in the body, not the initialiser list, so that run() finds every member constructed.
    m_worker = std::thread([this] { run(); });
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_ready; });
}

SpeechEngine::~SpeechEngine() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Makes SynthCallback stop the utterance being synthesised; otherwise join() would wait
        // for its whole text.
        m_abortCurrent = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void SpeechEngine::Require() const {
    if (!m_initError.isEmpty())
        throw ESpeechError(m_initError);
}

int SpeechEngine::SampleRate() const {
    Require();
    return m_sampleRate;
}

bool SpeechEngine::HasVoice(const std::string& name) const {
    return m_voices.contains(name);
}

void SpeechEngine::Post(Job job) {
    Require();
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void SpeechEngine::run() {
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    {
        std::lock_guard lock(m_mutex);
        if (rate <= 0) {
            m_initError = QStringLiteral("The speech engine (espeak-ng) is missing or its voice "
                                         "data could not be loaded.");
        } else {
            m_sampleRate = rate;
            espeak_SetSynthCallback(&SynthCallback);
            // Selecting a voice is the test for its being installed. m_currentVoice stays empty
            // meanwhile, so the first named voice a job asks for is selected afresh and gets its
            // volume set.
            for (const char* voice : SapiLangTag::Voices())
                if (espeak_SetVoiceByName(voice) == EE_OK)
                    m_voices.insert(voice);
        }
        m_ready = true;
    }
    m_wake.notify_all();
    // Nothing can be queued after a failed start, because Post() throws first; the thread just
    // ends and is joined later.
    if (rate <= 0)
        return;

    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                break;
            // Moved out so that synthesis runs without the lock and Post() never waits for it.
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        speak(job);
    }
    // Utterances still queued are dropped; tell their voices they ended.
    std::deque<Job> rest;
    {
        std::lock_guard lock(m_mutex);
        rest.swap(m_queue);
    }
    for (Job& job : rest)
        if (job.done)
            job.done({});
    espeak_Terminate();
}

void SpeechEngine::speak(Job& job) {
    QString error;
    // A job cancelled while queued never touches its sink, yet its done callback still runs, with
    // an empty error.
    if (!job.cancel || !*job.cancel) {
        if (job.voice != m_currentVoice) {
            if (espeak_SetVoiceByName(job.voice.c_str()) == EE_OK) {
                m_currentVoice = job.voice;
                espeak_SetParameter(espeakVOLUME, Volume, 0);
            } else {
                error = QStringLiteral("The speech engine has no voice \"%1\".")
                            .arg(QString::fromStdString(job.voice));
            }
        }
        if (error.isEmpty()) {
            const QByteArray utf8 = job.text.toUtf8();
            g_current = {job.sink.get(), job.cancel.get(), &m_abortCurrent};
            if (job.sink)
                job.sink->Begin(m_sampleRate);
            if (!utf8.isEmpty()) {
                // Synchronous mode returns only after the last callback, so job and utf8 outlive
                // every use. The size counts the terminating null: "abc" passes 4.
                const espeak_ERROR result =
                    espeak_Synth(utf8.constData(), static_cast<std::size_t>(utf8.size()) + 1, 0,
                                 POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
                if (result != EE_OK)
                    error = QStringLiteral("The speech engine could not speak the text (error %1).")
                                .arg(result);
            }
            if (job.sink)
                job.sink->End();
            g_current = {};
        }
    }
    if (job.done)
        job.done(error);
}
