// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the engine modules that take their time to load, as the
// real ones do while the dynamic loader brings in their libraries, and make
// engines that only keep state.
#include "fakemediaengine.h"
#include "fakesoundfileengine.h"
#include "instantspeechengine.h"
#include "ispeechengine.h"
#include "mediaenginemodule.h"
#include "soundenginemodule.h"
#include "speechenginemodule.h"

#include <chrono>
#include <thread>

using namespace announcer;

namespace {

// The modules' load time: this runs while the dynamic loader brings the
// module in.
[[maybe_unused]] const bool g_loaded = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return true;
}();

} // namespace

extern "C" Q_DECL_EXPORT IMediaEngine* announcerCreateMediaEngine(const QVariantMap&, QString*) {
    return new FakeMediaEngine;
}

extern "C" Q_DECL_EXPORT ISoundFileEngine* announcerCreateSoundEngine(QString*) {
    return new FakeSoundFileEngine;
}

extern "C" Q_DECL_EXPORT ISpeechEngine* announcerSpeechEngine() {
    static InstantSpeechEngine engine;
    return &engine;
}
