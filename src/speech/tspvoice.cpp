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
    std::mutex mutex;
    std::condition_variable idle;
    int pending{0};
    QString error;
    std::vector<std::weak_ptr<SpeechJob>> jobs;
};

namespace {
constexpr int NativeFormatType = 22; // 22 kHz, 16-bit, mono: espeak-ng's own

qint64 CodePoints(const QString& text) {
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
    Purge();
}

void TSpVoice::Purge() {
    std::vector<std::weak_ptr<SpeechJob>> jobs;
    {
        std::lock_guard lock(m_state->mutex);
        jobs.swap(m_state->jobs);
    }
    for (const auto& weak : jobs)
        if (const std::shared_ptr<SpeechJob> job = weak.lock())
            job->Cancel();
}

bool TSpVoice::IsSpeaking() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->pending > 0;
}

int TSpVoice::Speak(const QString& text, int flags) {
    raisePending();
    queue(text, true);
    if (!(flags & FlagAsync))
        WaitUntilDone(-1);
    return ++m_lastStream;
}

std::shared_ptr<SpeechJob> TSpVoice::SpeakAsync(const QString& text) {
    raisePending();
    std::shared_ptr<SpeechJob> job = queue(text, false);
    ++m_lastStream;
    return job;
}

std::shared_ptr<SpeechJob> TSpVoice::queue(const QString& text, bool reportErrors) {
    m_engine.Require();

    const SapiLangTag::Split split = SapiLangTag::SplitLeadingTag(text);
    const std::string voice = SapiLangTag::VoiceForLangId(split.langId);
    if (!m_engine.HasVoice(voice))
        throw ESpeechError(QCoreApplication::translate(
                               "TSpVoice", "没有安装语言 %1 的语音（espeak-ng 语音“%2”）。")
                               .arg(split.langId ? QString::number(*split.langId, 16)
                                                 : QCoreApplication::translate("TSpVoice", "默认"),
                                    QString::fromStdString(voice)));

    auto job = std::make_shared<SpeechJob>(CodePoints(split.text),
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
        ++m_state->pending;
        std::erase_if(m_state->jobs, [](const auto& weak) { return weak.expired(); });
        m_state->jobs.push_back(job);
    }

    ISpeechEngine::Request request;
    request.voice = voice;
    request.text = split.text;
    if (m_output && m_output->IsOpen())
        request.sink = m_output->Sink();
    else
        request.sink = m_audioOutput ? m_audioOutput : m_engine.DefaultOutput();
    request.job = job;
    m_engine.Post(std::move(request));
    return job;
}

void TSpVoice::SetAudioOutputStream(TSpFileStream* stream) {
    if (stream && m_allowFormatChange && !stream->IsOpen())
        stream->SetFormatType(NativeFormatType);
    m_output = stream;
}

void TSpVoice::SetAudioOutput(std::shared_ptr<ISpeechSink> output) {
    m_audioOutput = std::move(output);
}

bool TSpVoice::WaitUntilDone(int timeoutMs) {
    {
        std::unique_lock lock(m_state->mutex);
        const auto done = [this] { return m_state->pending == 0; };
        if (timeoutMs < 0)
            m_state->idle.wait(lock, done);
        else if (!m_state->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), done))
            return false;
    }
    raisePending();
    return true;
}

void TSpVoice::raisePending() {
    QString error;
    {
        std::lock_guard lock(m_state->mutex);
        error.swap(m_state->error);
    }
    if (!error.isEmpty())
        throw ESpeechError(error);
}
