// SPDX-License-Identifier: GPL-3.0-or-later
#include "tspvoice.h"

#include "ispeechengine.h"
#include "sapilangtag.h"
#include "speecherror.h"
#include "speechjob.h"
#include "tspfilestream.h"

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace announcer;

// What the engine reports back: the utterances still pending, the first
// failure not yet raised, and the utterances to cancel with the voice.
struct TSpVoice::State {
    // Guards the members below. The state is shared with each job's end callback, so a job that
    // ends after the voice is destroyed still has a valid place to report to.
    std::mutex mutex;
    std::condition_variable idle;
    int pending{0};
    QString error;
    // Weak, so the voice does not keep finished jobs alive; queue() drops the expired ones.
    std::vector<std::weak_ptr<SpeechJob>> jobs;
};

namespace {
constexpr int NativeFormatType = 22; // 22 kHz, 16-bit, mono: SAPI's own, as engines render

// Counts code points, not UTF-16 units: a surrogate pair is two QChars, and skipping its low half
// counts it once. One Chinese character followed by one emoji is 3 QChars but gives 2.
qint64 codePoints(const QString& text) {
    qint64 n = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}
} // namespace

TSpVoice::TSpVoice(ISpeechEngine& engine)
    : m_engine{engine}
    , m_state{std::make_shared<State>()} {}

TSpVoice::~TSpVoice() {
    purge();
}

void TSpVoice::purge() {
    std::vector<std::weak_ptr<SpeechJob>> jobs;
    {
        // The list is taken under the lock but cancelled outside it: a job's end callback locks
        // this same non-recursive mutex, so one run from within cancel() would deadlock. The
        // pending count is not touched here; it falls as each callback runs.
        std::lock_guard lock(m_state->mutex);
        jobs.swap(m_state->jobs);
    }
    for (const auto& weak : jobs)
        if (const std::shared_ptr<SpeechJob> job = weak.lock())
            job->cancel();
}

bool TSpVoice::isSpeaking() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->pending > 0;
}

int TSpVoice::Speak(const QString& text, int flags) {
    // A stored failure of earlier speech is thrown before the new text is queued, so in that case
    // the new text is not spoken.
    raisePending();
    queue(text, true);
    if (!(flags & FlagAsync))
        WaitUntilDone(-1);
    return ++m_lastStream;
}

std::shared_ptr<SpeechJob> TSpVoice::speakAsync(const QString& text) {
    raisePending();
    std::shared_ptr<SpeechJob> job = queue(text, false);
    // Shares the counter with Speak, so the numbers Speak returns also count these utterances.
    ++m_lastStream;
    return job;
}

// Everything that can refuse the text (engine, voice, splitting into parts) runs before the
// pending count is raised, so a throw there leaves nothing to undo.
std::shared_ptr<SpeechJob> TSpVoice::queue(const QString& text, bool reportErrors) {
    m_engine.require();

    const SapiLangTag::Split split = SapiLangTag::splitLeadingTag(text);
    const std::optional<ISpeechEngine::Voice> voice = m_engine.voiceFor(split.langId);
    if (!voice)
        throw ESpeechError(QCoreApplication::translate("TSpVoice", "没有安装能说语言 %1 的语音。")
                               .arg(split.langId
                                        ? QString::number(*split.langId, 16)
                                        : QCoreApplication::translate("TSpVoice", "默认")));
    std::vector<ISpeechEngine::Part> parts = partsOf(split.text, split.langId, *voice);

    // The callback captures the state, not the voice, because it may run after the voice is gone.
    // Only the first failure is kept until it is raised, and a success passes an empty error that
    // changes nothing. The length excludes the language tag.
    auto job = std::make_shared<SpeechJob>(codePoints(split.text),
                                           [state = m_state, reportErrors](const QString& error) {
                                               {
                                                   std::lock_guard lock(state->mutex);
                                                   --state->pending;
                                                   if (reportErrors && state->error.isEmpty())
                                                       state->error = error;
                                               }
                                               state->idle.notify_all();
                                           });
    {
        std::lock_guard lock(m_state->mutex);
        // Must precede post(): the job may end on another thread before post() returns, and its
        // decrement would otherwise come first and take the count below zero.
        ++m_state->pending;
        std::erase_if(m_state->jobs, [](const auto& weak) { return weak.expired(); });
        m_state->jobs.push_back(job);
    }

    ISpeechEngine::Request request;
    request.parts = std::move(parts);
    // The output is chosen here, once per utterance, so binding another stream later does not
    // redirect what is already queued.
    if (m_output && m_output->isOpen())
        request.sink = m_output->sink();
    else
        request.sink = m_audioOutput ? m_audioOutput : m_engine.defaultOutput();
    request.job = job;
    m_engine.post(std::move(request));
    return job;
}

std::vector<ISpeechEngine::Part> TSpVoice::partsOf(const QString& text,
                                                   std::optional<unsigned> langId,
                                                   const ISpeechEngine::Voice& voice) const {
    if (!m_reading || !voice.readsPinyin)
        return {{voice.name, text, langId}};
    constexpr unsigned AmericanEnglish = 0x0409;
    std::optional<ISpeechEngine::Voice> english;
    std::vector<ISpeechEngine::Part> parts;
    // The order of the segments is the order of speech. Mandarin, English, Mandarin gives three
    // parts: the first and last keep the tag's language and voice, the middle one takes the
    // English voice and 0x0409.
    for (const ReadingSegment& segment : m_reading(text)) {
        ISpeechEngine::Part part{voice.name, segment.text, langId};
        if (segment.language == ReadingSegment::Language::English) {
            // Looked up only when the first English segment turns up, then reused for the later
            // ones.
            if (!english)
                english = m_engine.voiceFor(AmericanEnglish);
            // Without an English voice the Mandarin one says the words.
            if (english) {
                part.voice = english->name;
                part.langId = AmericanEnglish;
            }
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

void TSpVoice::SetAudioOutputStream(TSpFileStream* stream) {
    // An open stream is left alone, since its file was created with the format it had at Open.
    if (stream && m_allowFormatChange && !stream->isOpen())
        stream->SetFormatType(NativeFormatType);
    m_output = stream;
}

void TSpVoice::setAudioOutput(std::shared_ptr<ISpeechSink> output) {
    m_audioOutput = std::move(output);
}

bool TSpVoice::WaitUntilDone(int timeoutMs) {
    {
        std::unique_lock lock(m_state->mutex);
        // Testing the count guards against spurious wakeups and against callbacks of other
        // utterances, which notify as well. With a timeout of 0 this is a plain poll.
        const auto done = [this] { return m_state->pending == 0; };
        if (timeoutMs < 0)
            m_state->idle.wait(lock, done);
        else if (!m_state->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), done))
            return false;
    }
    // Reached only after the lock's scope has ended, because raisePending() takes the same mutex.
    // A timeout returns earlier and leaves any stored failure for the next call.
    raisePending();
    return true;
}

void TSpVoice::raisePending() {
    QString error;
    {
        std::lock_guard lock(m_state->mutex);
        // Swapping clears the stored text, so each failure is raised once and the voice can be
        // used again afterwards.
        error.swap(m_state->error);
    }
    if (!error.isEmpty())
        throw ESpeechError(error);
}
