// SPDX-License-Identifier: GPL-3.0-or-later
// The entry points of the sound file engine module.
#include "soundengine.h"
#include "soundenginemodule.h"
#include "soundrecorder.h"

using namespace announcer;

extern "C" Q_DECL_EXPORT ISoundFileEngine* announcerCreateSoundEngine(QString* /*error*/) {
    static_assert(
        std::is_same_v<decltype(&announcerCreateSoundEngine), SoundEngineModule::Factory>);
    // Made whether or not a sound output answers now: the output is chosen
    // again for each media that finds none.
    return new SoundEngine();
}

extern "C" Q_DECL_EXPORT ISoundRecorder* announcerCreateSoundRecorder(QString* /*error*/) {
    static_assert(std::is_same_v<decltype(&announcerCreateSoundRecorder),
                                 SoundEngineModule::RecorderFactory>);
    // The input is opened at each recording, not now.
    return new SoundRecorder();
}
