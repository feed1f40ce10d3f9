// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ispeechengine.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace announcer {

//! A speech engine as it joins the speech layer (espeak-ng's, or another
//! module's): its voices, and the rendering of one text in one of them,
//! resumable where a sentence begins. The layer (SpeechRouter and its
//! SpeechScheduler) queues the utterances, picks the engine for each part,
//! owns the outputs and decides when a render makes way for another.
//!
//! Call order: start() first; then any call, from the layer's render thread
//! (voiceFor and sampleRate from any thread once start() has answered).
//! Calls of several layers in one process may come from several threads:
//! an engine that needs one caller at a time serialises them itself.
class ISpeechSynthesizer {
public:
    //! Where a render's samples go, how far it has come, and whether it
    //! stops. Called on the rendering thread, inside render().
    class Target {
    public:
        virtual ~Target() = default;
        //! Samples of the text, 16-bit mono at the voice's rate. False:
        //! stop at once (the utterance was cancelled).
        virtual bool samples(std::span<const std::int16_t> samples) = 0;
        //! The text has been rendered up to this character (from 0).
        virtual void reached(qint64 character) = 0;
        //! Sentence `sentence` (from 1) is about to begin; it is not the
        //! first of this render. True: stop before it, to render again from
        //! it later (its samples then begin exactly there).
        virtual bool yieldBefore(unsigned sentence) = 0;
    };

    virtual ~ISpeechSynthesizer() = default;

    //! The engine's name, as the setting of the preferred engine names it.
    [[nodiscard]] virtual std::string name() const = 0;
    //! Readies the engine (the first call does; later ones answer as it
    //! did). Empty, or why it cannot speak, in the window's language.
    virtual QString start() = 0;
    //! The voice that speaks a Windows language identifier (none: no tag),
    //! nothing when none of its voices does.
    [[nodiscard]] virtual std::optional<ISpeechEngine::Voice>
    voiceFor(std::optional<unsigned> langId) const = 0;
    //! The rate of the voice's samples.
    [[nodiscard]] virtual int sampleRate(const std::string& voice) const = 0;
    //! Renders text (plain text, never markup) in voice, from the beginning
    //! of sentence `from` (0 or 1: the text's beginning), until its end or
    //! until target stops or yields. The failure, or empty (also when
    //! stopped or yielded).
    virtual QString render(const std::string& voice, const QString& text, unsigned from,
                           Target& target) = 0;
};

} // namespace announcer
