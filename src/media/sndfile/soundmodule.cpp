// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the sound file engine module.
#include "soundengine.h"
#include "soundenginemodule.h"

#include <memory>

using namespace announcer;

extern "C" Q_DECL_EXPORT ISoundFileEngine* announcerCreateSoundEngine(QString* error) {
    static_assert(
        std::is_same_v<decltype(&announcerCreateSoundEngine), SoundEngineModule::Factory>);
    auto engine = std::make_unique<SoundEngine>();
    if (!engine->Available()) {
        if (error)
            *error = u"no PulseAudio server answered, and no ALSA device is there"_qs;
        return nullptr;
    }
    return engine.release();
}
