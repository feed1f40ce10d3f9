// SPDX-License-Identifier: GPL-3.0-or-later
#include "speechrouter.h"

#include "ispeechsynthesizer.h"
#include "speecherror.h"
#include "speechlog.h"

#include <QCoreApplication>
#include <algorithm>

namespace announcer {

namespace {

// Joins several synthesizers into one speech engine. The constructor gives the scheduler two
// callbacks: one starts the engines on the render thread and fills m_engines, the other finds
// another voice for a part that failed. voiceFor hands out names of the form "engine/voice", which
// post takes apart again to find the engine. m_engines and m_failure are written during start-up,
// which the constructor waits for, and are read without a lock afterwards.
constexpr char Separator = '/';

// post cuts at the first Separator, so a voice's name may contain one but an engine's name must
// not.
std::string qualified(const ISpeechSynthesizer& engine, const std::string& voice) {
    return engine.name() + Separator + voice;
}

} // namespace

SpeechRouter::SpeechRouter(std::vector<ISpeechSynthesizer*> engines,
                           std::shared_ptr<ISpeechOutputs> outputs, const std::string& preferred)
    : m_outputs{std::move(outputs)} {
    // Null entries must go before the partition, which calls name() on each engine.
    std::erase(engines, nullptr);
    // Stable, so the others keep their order: a, b, c with c preferred becomes c, a, b. An unknown
    // name changes nothing.
    std::stable_partition(
        engines.begin(), engines.end(),
        [&preferred](const ISpeechSynthesizer* e) { return e->name() == preferred; });
    // The scheduler's constructor returns only after the first callback has run, so m_engines is
    // complete from here on.
    m_scheduler = std::make_unique<SpeechScheduler>(
        [this, engines] {
            for (ISpeechSynthesizer* engine : engines) {
                const QString failure = engine->start();
                if (failure.isEmpty()) {
                    m_engines.push_back(engine);
                } else {
                    qCInfo(lcSpeech).noquote()
                        << "Speech engine" << QString::fromStdString(engine->name())
                        << "cannot speak:" << failure;
                    // Keeps the first failure in asking order. It may be set although another
                    // engine started, so require tests m_engines instead.
                    if (m_failure.isEmpty())
                        m_failure = failure;
                }
            }
            if (engines.empty())
                m_failure = QCoreApplication::translate("announcer::SpeechRouter",
                                                        "没有可用的语音合成引擎。");
        },
        [this](const SpeechScheduler::Part& failed,
               const std::vector<const ISpeechSynthesizer*>& tried) {
            return voiced(failed.langId, tried);
        });
}

SpeechRouter::~SpeechRouter() {
    // Joins the render thread while m_engines is still alive, since the fallback callback reads
    // it.
    m_scheduler.reset();
}

void SpeechRouter::require() const {
    if (m_engines.empty())
        throw ESpeechError(m_failure);
}

// Gives the voice's bare name, as the engine itself knows it, whereas voiceFor gives the qualified
// one.
std::optional<SpeechScheduler::Voiced>
SpeechRouter::voiced(std::optional<unsigned> langId,
                     const std::vector<const ISpeechSynthesizer*>& except) const {
    for (ISpeechSynthesizer* engine : m_engines) {
        if (std::find(except.begin(), except.end(), engine) != except.end())
            continue;
        if (const std::optional<Voice> voice = engine->voiceFor(langId))
            return SpeechScheduler::Voiced{engine, voice->name};
    }
    return std::nullopt;
}

int SpeechRouter::sampleRate() const {
    require();
    const std::optional<SpeechScheduler::Voiced> voice = voiced(std::nullopt);
    // require has made sure that front() exists. When no engine names a default voice, the first
    // is asked with an empty voice name.
    return voice ? voice->engine->sampleRate(voice->voice) : m_engines.front()->sampleRate({});
}

std::optional<ISpeechEngine::Voice> SpeechRouter::voiceFor(std::optional<unsigned> langId) const {
    for (ISpeechSynthesizer* engine : m_engines) {
        if (std::optional<Voice> voice = engine->voiceFor(langId)) {
            voice->name = qualified(*engine, voice->name);
            return voice;
        }
    }
    return std::nullopt;
}

std::shared_ptr<ISpeechSink> SpeechRouter::defaultOutput() const {
    return m_outputs->defaultOutput();
}

void SpeechRouter::setAudioDevice(const QString& mediaDeviceName) {
    m_outputs->setAudioDevice(mediaDeviceName);
}

std::shared_ptr<IWaveFile> SpeechRouter::createWaveFile(const QString& fileName,
                                                        const IWaveFile::Format& format) {
    // sampleRate throws when no engine has started, so in that case the outputs are not asked for
    // a file.
    return m_outputs->createWaveFile(fileName, format, sampleRate());
}

void SpeechRouter::post(Request request) {
    require();
    SpeechScheduler::Utterance utterance;
    for (Part& part : request.parts) {
        // "espeak-ng/en-us" is cut at 9, giving the engine "espeak-ng" and the voice "en-us".
        // Without a Separator the whole string would pass as an engine name, so npos is tested as
        // well.
        const std::size_t cut = part.voice.find(Separator);
        const std::string engineName = part.voice.substr(0, cut);
        const auto engine = std::find_if(m_engines.begin(), m_engines.end(),
                                         [&](const auto* e) { return e->name() == engineName; });
        if (cut == std::string::npos || engine == m_engines.end())
            throw ESpeechError(
                QCoreApplication::translate("announcer::SpeechRouter", "没有语音“%1”。")
                    .arg(QString::fromStdString(part.voice)));
        utterance.parts.push_back(
            {{*engine, part.voice.substr(cut + 1)}, std::move(part.text), part.langId});
    }
    utterance.sink = std::move(request.sink);
    utterance.job = std::move(request.job);
    // Reached only when each part has found its engine; one unknown voice throws before anything
    // is queued.
    m_scheduler->post(std::move(utterance));
}

std::vector<std::string> SpeechRouter::engineNames() const {
    std::vector<std::string> names;
    for (const ISpeechSynthesizer* engine : m_engines)
        names.push_back(engine->name());
    return names;
}

} // namespace announcer
