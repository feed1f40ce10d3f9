// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the speech output module.
#include "speechoutputsmodule.h"
#include "speechoutputs.h"

using namespace announcer;

extern "C" Q_DECL_EXPORT ISpeechOutputs* announcerSpeechOutputs() {
    static_assert(std::is_same_v<decltype(&announcerSpeechOutputs), SpeechOutputsModule::Factory>);
    static SpeechOutputs outputs;
    return &outputs;
}
