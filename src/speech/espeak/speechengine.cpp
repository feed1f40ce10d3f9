// SPDX-License-Identifier: GPL-3.0-or-later
#include "speechengine.h"

#include "audiodevicesink.h"
#include "espeakvoices.h"
#include "speecherror.h"
#include "speechjob.h"
#include "wavefilewriter.h"

#include <QCoreApplication>

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>

namespace announcer {

namespace {

// Volume 100 clips Mandarin; 75 keeps every voice clean.
constexpr int Volume = 75;

// A real-time sink's backlog shrinks as it plays, without a word to the
// engine: waits for it to shrink look again at least this often.
constexpr double MaxWaitSeconds = 0.1;

// The engine whose worker is synthesising; the synthesis callback, which
// espeak-ng calls on that thread inside espeak_Synth, reaches it here.
SpeechEngine* g_engine = nullptr;

qint64 CodePoints(const QString& text) {
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isLowSurrogate(); });
}

} // namespace

struct SpeechEngine::Run {
    Entry* entry{nullptr};
    ISpeechSink* sink{nullptr};
    SpeechJob* job{nullptr};
    bool realTime{false};
    bool started{false};   // the part's first sentence has begun
    unsigned sentence{0};  // the sentence being rendered, from 1
    bool yielded{false};   // stopped to let others render, to go on at yieldAt
    unsigned yieldAt{0};   // the sentence to go on at (0: the part's start)
    bool stopped{false};   // cancelled, or the engine is stopping
    bool wantYield{false}; // stop at the next sentence: others want to render

    // The progress at a character of the part, as a share of the job's
    // characters (the parts' texts are read from the typed text, not cut
    // out of it).
    void progress(int position) const {
        const qint64 at = entry->before[entry->part] + std::max(position, 0);
        if (entry->characters > 0)
            job->SetDone(job->Total() * std::min(at, entry->characters) / entry->characters);
    }
};

struct SynthBridge {
    static int Callback(short* wav, int count, espeak_EVENT* events) {
        return g_engine ? g_engine->onSamples(wav, count, events) : 1;
    }
};

SpeechEngine& SpeechEngine::Instance() {
    static SpeechEngine engine;
    return engine;
}

SpeechEngine::SpeechEngine()
    : m_defaultOutput{std::make_shared<TAudioDeviceSink>()} {
    // The thread starts here, after the members it uses are constructed. m_ready is set on failure
    // too, so the wait below ends either way.
    m_worker = std::thread([this] { run(); });
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_ready; });
}

SpeechEngine::~SpeechEngine() {
    {
        // Set under the mutex so the worker cannot check m_stopping and then sleep past the
        // notification; m_abort makes a run in progress stop at its next callback.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_abort = true;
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

std::optional<ISpeechEngine::Voice> SpeechEngine::voiceFor(std::optional<unsigned> langId) const {
    const std::string name = EspeakVoices::forLangId(langId);
    if (!m_voices.contains(name))
        return std::nullopt;
    return Voice{name, name == EspeakVoices::Mandarin};
}

std::shared_ptr<ISpeechSink> SpeechEngine::DefaultOutput() const {
    return m_defaultOutput;
}

void SpeechEngine::SetAudioDevice(const QString& mediaDeviceName) {
    m_defaultOutput->SetDevice(mediaDeviceName.toStdString());
}

void SpeechEngine::Post(Request request) {
    Require();
    request.job->SetOnCancel([this] { wake(); });
    {
        std::lock_guard lock(m_mutex);
        Entry entry;
        for (const Part& part : request.parts) {
            entry.utf8.push_back(part.text.toUtf8());
            entry.before.push_back(entry.characters);
            entry.characters += CodePoints(part.text);
        }
        entry.request = std::move(request);
        m_queue.push_back(std::move(entry));
    }
    m_wake.notify_all();
}

std::shared_ptr<IWaveFile> SpeechEngine::CreateWaveFile(const QString& fileName,
                                                        const IWaveFile::Format& format) {
    return std::make_shared<WaveFileWriter>(fileName, SampleRate(), format);
}

void SpeechEngine::wake() {
    {
        // Set under the mutex, so the worker either sees the flag before it waits or gets the
        // notification while waiting.
        std::lock_guard lock(m_mutex);
        m_attention = true;
    }
    m_wake.notify_all();
}

// For a real-time sink, 5 s of backlog is Urgent, 20 s is Some and 30 s is None. A file is Some at
// any time, so it gives way to speakers running low but not to another file.
SpeechEngine::Need SpeechEngine::need(const Entry& entry) {
    const ISpeechSink& sink = *entry.request.sink;
    if (!sink.IsRealTime())
        return Need::Some;
    const double backlog = sink.Backlog();
    if (backlog < LowWater)
        return Need::Urgent;
    return backlog < LookAhead ? Need::Some : Need::None;
}

std::list<SpeechEngine::Entry>::iterator SpeechEngine::pick() {
    std::set<const ISpeechSink*> seen;
    auto chosen = m_queue.end();
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (!seen.insert(it->request.sink.get()).second)
            continue; // behind an earlier utterance for the same sink
        // Returned whatever its sink needs, so that run can finish it without rendering. Cancelled
        // entries further back for the same sink are left to finishCancelled.
        if (it->request.job->Cancelled())
            return it;
        const Need n = need(*it);
        if (n == Need::Urgent)
            return it;
        if (n == Need::Some && chosen == m_queue.end())
            chosen = it;
    }
    return chosen;
}

bool SpeechEngine::othersWaiting(Need running) const {
    std::set<const ISpeechSink*> seen;
    for (const Entry& e : m_queue) {
        // The insert comes first in the condition: the running entry and a cancelled one still
        // mark their sink as seen, and so hold back later entries for it.
        if (!seen.insert(e.request.sink.get()).second || &e == m_running ||
            e.request.job->Cancelled())
            continue;
        const Need n = need(e);
        if ((n == Need::Urgent && running != Need::Urgent) ||
            (n != Need::None && running == Need::None))
            return true;
    }
    return false;
}

double SpeechEngine::untilNeeded() const {
    double soonest = -1;
    std::set<const ISpeechSink*> seen;
    for (const Entry& e : m_queue) {
        if (!seen.insert(e.request.sink.get()).second || !e.request.sink->IsRealTime())
            continue;
        // With 30.05 s queued the wait is 0.05 s; with 45 s it is capped at 0.1 s. The floor
        // covers a backlog that fell below LookAhead since pick looked.
        const double wait = std::clamp(e.request.sink->Backlog() - LookAhead, 0.01, MaxWaitSeconds);
        soonest = soonest < 0 ? wait : std::min(soonest, wait);
    }
    return soonest;
}

void SpeechEngine::finishCancelled(std::unique_lock<std::mutex>& lock) {
    std::list<Entry> cancelled;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        const auto next = std::next(it);
        // The running entry is left alone because render still holds a reference to it.
        if (&*it != m_running && it->request.job->Cancelled())
            cancelled.splice(cancelled.end(), m_queue, it);
        it = next;
    }
    if (cancelled.empty())
        return;
    lock.unlock();
    for (Entry& e : cancelled)
        finish(e, {});
    lock.lock();
}

void SpeechEngine::finish(Entry& entry, const QString& error) {
    std::shared_ptr<SpeechJob> job = entry.request.job;
    // A sink that has seen Begin must get its End, and the job finishes when the sink reports
    // delivery; the lambda's own pointer keeps the job alive after the entry is gone.
    if (entry.begun)
        entry.request.sink->End([job, error] { job->Finish(error); });
    else
        job->Finish(error);
}

void SpeechEngine::run() {
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    {
        std::lock_guard lock(m_mutex);
        if (rate <= 0) {
            m_initError = QCoreApplication::translate(
                "announcer::SpeechEngine",
                "找不到语音合成引擎（espeak-ng），或无法加载它的语音数据。");
        } else {
            m_sampleRate = rate;
            g_engine = this;
            espeak_SetSynthCallback(&SynthBridge::Callback);
            for (const char* voice : EspeakVoices::all())
                if (espeak_SetVoiceByName(voice) == EE_OK)
                    m_voices.insert(voice);
            warmUp();
        }
        m_ready = true;
    }
    m_wake.notify_all();
    if (rate <= 0)
        return;

    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_attention.exchange(false)) {
            finishCancelled(lock);
            continue;
        }
        const auto it = pick();
        if (it == m_queue.end()) {
            const double wait = untilNeeded();
            if (wait < 0)
                m_wake.wait(lock);
            else
                m_wake.wait_for(lock, std::chrono::duration<double>(wait));
            continue;
        }
        QString error;
        if (!it->request.job->Cancelled()) {
            m_running = &*it;
            lock.unlock();
            Run run;
            error = render(*it, run);
            lock.lock();
            m_running = nullptr;
            if (run.yielded && !run.stopped) {
                it->nextSentence = run.yieldAt;
                continue;
            }
        }
        Entry done = std::move(*it);
        m_queue.erase(it);
        lock.unlock();
        finish(done, error);
        lock.lock();
    }
    // Utterances still queued are dropped; their jobs end.
    std::list<Entry> rest;
    rest.swap(m_queue);
    lock.unlock();
    for (Entry& e : rest)
        finish(e, {});
    g_engine = nullptr;
    espeak_Terminate();
}

void SpeechEngine::warmUp() {
    // The voice a first preview speaks (Chinese: the tab starts with it, and
    // every save speaks it) is made current and speaks a word into nothing.
    // The first preview then finds espeak-ng's code and data in memory: a
    // page fault of its own would wait while another thread maps libraries
    // (libmpv's two hundred, loaded at start where no sound file engine plays).
    const char* voice = EspeakVoices::forLangId(std::nullopt);
    if (!m_voices.contains(voice) || espeak_SetVoiceByName(voice) != EE_OK)
        return;
    m_currentVoice = voice;
    espeak_SetParameter(espeakVOLUME, Volume, 0);
    static constexpr char Word[] = "你好";
    espeak_Synth(Word, sizeof Word, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
}

QString SpeechEngine::render(Entry& entry, Run& run) {
    const Request& request = entry.request;
    run.entry = &entry;
    run.sink = request.sink.get();
    run.job = request.job.get();
    run.realTime = run.sink->IsRealTime();
    while (entry.part < request.parts.size()) {
        if (QString error = renderPart(entry, run); !error.isEmpty())
            return error;
        if (run.stopped || run.yielded || entry.part + 1 == request.parts.size())
            return {};
        // The next part follows at once in the sink: its own Begin and End
        // (a voice of its own, maybe a rate of its own), no pause between.
        request.sink->End({});
        entry.begun = false;
        entry.nextSentence = 0;
        ++entry.part;
        run.started = false;
        std::lock_guard lock(m_mutex);
        if (run.wantYield || othersWaiting(need(entry))) {
            run.yielded = true;
            run.yieldAt = 0;
            return {};
        }
    }
    return {};
}

QString SpeechEngine::renderPart(Entry& entry, Run& run) {
    const Request& request = entry.request;
    const Part& part = request.parts[entry.part];
    if (part.voice != m_currentVoice) {
        if (espeak_SetVoiceByName(part.voice.c_str()) != EE_OK)
            return QStringLiteral("语音合成引擎没有语音“%1”。")
                .arg(QString::fromStdString(part.voice));
        m_currentVoice = part.voice;
        espeak_SetParameter(espeakVOLUME, Volume, 0);
    }
    if (!entry.begun) {
        request.sink->Begin(m_sampleRate, request.job);
        entry.begun = true;
    }
    const QByteArray& utf8 = entry.utf8[entry.part];
    if (utf8.isEmpty())
        return {};

    m_run = &run;
    const espeak_ERROR result =
        espeak_Synth(utf8.constData(), static_cast<std::size_t>(utf8.size()) + 1,
                     entry.nextSentence, POS_SENTENCE, 0, espeakCHARS_UTF8, nullptr, nullptr);
    m_run = nullptr;
    if (result != EE_OK && !run.stopped && !run.yielded)
        return QStringLiteral("语音合成引擎无法朗读这段文字（错误 %1）。").arg(result);
    return {};
}

int SpeechEngine::onSamples(short* wav, int count, const void* eventList) {
    if (!m_run)
        return 0; // the warm-up: its samples go nowhere
    Run& run = *m_run;
    if (run.stopped || run.yielded)
        return 1;
    if (m_abort || run.job->Cancelled()) {
        run.stopped = true;
        return 1;
    }
    for (auto* e = static_cast<const espeak_EVENT*>(eventList);
         e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type == espeakEVENT_WORD) {
            run.progress(e->text_position - 1);
        } else if (e->type == espeakEVENT_SENTENCE) {
            // A sentence's samples begin with the buffer that carries its
            // event, so a run stopped here goes on at this sentence without a
            // seam (POS_SENTENCE).
            if (!run.started) {
                run.started = true;
                run.sentence = std::max(run.entry->nextSentence, 1U);
            } else {
                ++run.sentence;
                bool yield = run.wantYield;
                if (!yield) {
                    std::lock_guard lock(m_mutex);
                    yield = othersWaiting(need(*run.entry));
                }
                if (yield) {
                    run.yielded = true;
                    run.yieldAt = run.sentence;
                    return 1;
                }
            }
            run.progress(e->text_position - 1);
        }
    }
    if (m_attention.exchange(false)) {
        std::unique_lock lock(m_mutex);
        finishCancelled(lock);
    }
    if (run.realTime && !run.wantYield && run.sink->Backlog() >= LookAhead)
        waitForRoom(run);
    if (run.stopped)
        return 1;
    if (wav && count > 0)
        run.sink->Write(
            {reinterpret_cast<const std::int16_t*>(wav), static_cast<std::size_t>(count)});
    return 0;
}

void SpeechEngine::waitForRoom(Run& run) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_abort || run.job->Cancelled()) {
            run.stopped = true;
            return;
        }
        if (m_attention.exchange(false)) {
            finishCancelled(lock);
            continue;
        }
        const double backlog = run.sink->Backlog();
        if (backlog < LowWater)
            return;
        // Need::None is passed although the backlog may be under LookAhead: the sink still holds
        // at least LowWater, so an entry that wants samples at all may go ahead.
        if (othersWaiting(Need::None)) {
            // Render on to the end of this sentence, then let them in.
            run.wantYield = true;
            return;
        }
        // Releases the mutex, so Post and wake can get in and cut the wait short. A backlog of
        // 10.04 s waits 0.04 s, one of 25 s waits 0.1 s.
        m_wake.wait_for(
            lock, std::chrono::duration<double>(std::min(backlog - LowWater, MaxWaitSeconds)));
    }
}

} // namespace announcer
