// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ispeechsynthesizer.h"

#include <QString>

#include <mutex>
#include <set>
#include <string>

namespace announcer {

//! The process's one espeak-ng engine, as a speech engine of the speech
//! layer. espeak-ng is not thread-safe and must be initialised once per
//! process: the first start() initialises it, and a lock lets one caller at
//! a time in. A render stops and resumes where a sentence begins
//! (POS_SENTENCE), where espeak-ng resumes exactly.
class EspeakSynthesizer final : public ISpeechSynthesizer {
public:
    //! The engine; start() has not run yet.
    static EspeakSynthesizer& instance();

    ~EspeakSynthesizer() override;
    EspeakSynthesizer(const EspeakSynthesizer&) = delete;
    EspeakSynthesizer& operator=(const EspeakSynthesizer&) = delete;

    //! "espeak-ng".
    [[nodiscard]] std::string name() const override;
    //! Initialises espeak-ng, finds the voices of EspeakVoices, and makes
    //! the first preview's voice current (see warmUp).
    QString start() override;
    //! An installed voice of EspeakVoices::forLangId; Mandarin reads pinyin.
    [[nodiscard]] std::optional<ISpeechEngine::Voice>
    voiceFor(std::optional<unsigned> langId) const override;
    [[nodiscard]] int sampleRate(const std::string& voice) const override;
    QString render(const std::string& voice, const QString& text, unsigned from,
                   Target& target) override;

private:
    EspeakSynthesizer() = default;
    //! The voice a first preview speaks made current, speaking a word into
    //! nothing.
    void warmUp();
    //! The synthesis callback's work (events: espeak-ng's event list).
    //! Returns non-zero to stop the run.
    int onSamples(short* wav, int count, const void* events);
    friend struct SynthBridge;

    //! The render in progress, seen by the synthesis callback.
    struct Run {
        Target* target{nullptr};
        bool started{false};  // its first sentence has begun
        unsigned sentence{0}; // the sentence being rendered, from 1
        unsigned from{0};
        bool stopped{false}; // the target stopped or yielded
    };

    std::mutex m_mutex; // one caller at a time
    bool m_started{false};
    QString m_failure;
    int m_sampleRate{0};
    std::set<std::string> m_voices;
    std::string m_currentVoice;
    Run* m_run{nullptr};
};

} // namespace announcer
