// SPDX-License-Identifier: GPL-3.0-or-later
#include "icommandtarget.h"

namespace announcer {

// Only Playing leads to pause(); Paused and Stopped both go to resume() with the source.
CommandResult ICommandTarget::togglePause(const PlaySource& source) {
    if (nowPlaying().state == State::Playing)
        return pause();
    return resume(source);
}

} // namespace announcer
