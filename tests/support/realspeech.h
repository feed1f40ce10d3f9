// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "espeaksynthesizer.h"
#include "speechoutputs.h"
#include "speechrouter.h"

#include <memory>

namespace announcer {

//! The speech layer as the program has it: the router over espeak-ng's
//! engine, previews on the system's sound output, saves into wave files.
//! One per process, started on first use. A test using it links
//! speech_espeak and speech_output.
inline SpeechRouter& RealSpeech() {
    static SpeechRouter router({&EspeakSynthesizer::instance()}, std::make_shared<SpeechOutputs>());
    return router;
}

} // namespace announcer
