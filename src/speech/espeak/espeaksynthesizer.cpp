// SPDX-License-Identifier: GPL-3.0-or-later
#include "espeaksynthesizer.h"

#include "espeakvoices.h"

#include <QCoreApplication>
#include <espeak-ng/speak_lib.h>

#include <algorithm>

namespace announcer {

namespace {

// Volume 100 clips Mandarin; 75 keeps every voice clean.
constexpr int Volume = 75;

// The engine whose render is synthesising; the synthesis callback, which
// espeak-ng calls inside espeak_Synth, reaches it here.
EspeakSynthesizer* g_engine = nullptr;

} // namespace

struct SynthBridge {
    static int callback(short* wav, int count, espeak_EVENT* events) {
        return g_engine ? g_engine->onSamples(wav, count, events) : 1;
    }
};

EspeakSynthesizer& EspeakSynthesizer::instance() {
    static EspeakSynthesizer engine;
    return engine;
}

EspeakSynthesizer::~EspeakSynthesizer() {
    std::lock_guard lock(m_mutex);
    if (m_failure.isEmpty() && m_started) {
        g_engine = nullptr;
        espeak_Terminate();
    }
}

std::string EspeakSynthesizer::name() const {
    return "espeak-ng";
}

QString EspeakSynthesizer::start() {
    std::lock_guard lock(m_mutex);
    if (m_started)
        return m_failure;
    m_started = true;
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        m_failure = QCoreApplication::translate(
            "announcer::SpeechEngine", "找不到语音合成引擎（espeak-ng），或无法加载它的语音数据。");
        return m_failure;
    }
    m_sampleRate = rate;
    g_engine = this;
    espeak_SetSynthCallback(&SynthBridge::callback);
    for (const char* voice : EspeakVoices::all())
        if (espeak_SetVoiceByName(voice) == EE_OK)
            m_voices.insert(voice);
    warmUp();
    return {};
}

std::optional<ISpeechEngine::Voice>
EspeakSynthesizer::voiceFor(std::optional<unsigned> langId) const {
    const std::string name = EspeakVoices::forLangId(langId);
    if (!m_voices.contains(name))
        return std::nullopt;
    return ISpeechEngine::Voice{name, name == EspeakVoices::Mandarin};
}

int EspeakSynthesizer::sampleRate(const std::string&) const {
    return m_sampleRate;
}

void EspeakSynthesizer::warmUp() {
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
    static constexpr char Word[] = "ni3 hao3";
    espeak_Synth(Word, sizeof Word, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
}

QString EspeakSynthesizer::render(const std::string& voice, const QString& text, unsigned from,
                                  Target& target) {
    std::lock_guard lock(m_mutex);
    if (!m_failure.isEmpty() || !m_started)
        return m_failure;
    if (voice != m_currentVoice) {
        if (espeak_SetVoiceByName(voice.c_str()) != EE_OK)
            return QCoreApplication::translate("announcer::SpeechEngine",
                                               "语音合成引擎没有语音“%1”。")
                .arg(QString::fromStdString(voice));
        m_currentVoice = voice;
        espeak_SetParameter(espeakVOLUME, Volume, 0);
    }
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return {};
    Run run;
    run.target = &target;
    run.from = from;
    m_run = &run;
    const espeak_ERROR result =
        espeak_Synth(utf8.constData(), static_cast<std::size_t>(utf8.size()) + 1, from,
                     POS_SENTENCE, 0, espeakCHARS_UTF8, nullptr, nullptr);
    m_run = nullptr;
    if (result != EE_OK && !run.stopped)
        return QCoreApplication::translate("announcer::SpeechEngine",
                                           "语音合成引擎无法朗读这段文字（错误 %1）。")
            .arg(result);
    return {};
}

int EspeakSynthesizer::onSamples(short* wav, int count, const void* eventList) {
    if (!m_run)
        return 0; // the warm-up: its samples go nowhere
    Run& run = *m_run;
    if (run.stopped)
        return 1;
    for (auto* e = static_cast<const espeak_EVENT*>(eventList);
         e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type == espeakEVENT_WORD) {
            run.target->reached(e->text_position - 1);
        } else if (e->type == espeakEVENT_SENTENCE) {
            // A sentence's samples begin with the buffer that carries its
            // event, so a run stopped here goes on at this sentence without a
            // seam (POS_SENTENCE).
            if (!run.started) {
                run.started = true;
                run.sentence = std::max(run.from, 1U);
            } else if (run.target->yieldBefore(++run.sentence)) {
                run.stopped = true;
                return 1;
            }
            run.target->reached(e->text_position - 1);
        }
    }
    const std::span<const std::int16_t> samples{reinterpret_cast<const std::int16_t*>(wav),
                                                wav && count > 0 ? static_cast<std::size_t>(count)
                                                                 : 0};
    if (!run.target->samples(samples)) {
        run.stopped = true;
        return 1;
    }
    return 0;
}

} // namespace announcer
