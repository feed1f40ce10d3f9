// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the speech engine module.
#include "espeaksynthesizer.h"
#include "speechenginemodule.h"

using namespace announcer;

extern "C" Q_DECL_EXPORT ISpeechSynthesizer* announcerSpeechEngine() {
    static_assert(std::is_same_v<decltype(&announcerSpeechEngine), SpeechEngineModule::Factory>);
    return &EspeakSynthesizer::instance();
}
