// SPDX-License-Identifier: GPL-3.0-or-later
#include "icommandtarget.h"

namespace announcer {

CommandResult ICommandTarget::togglePause(PlayOrigin origin) {
    if (nowPlaying().state == State::Playing)
        return pause();
    return resume(origin);
}

} // namespace announcer
