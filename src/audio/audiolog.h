// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace announcer {

//! Where the audio layer's lines go: a logging category of the library that
//! uses it (the media log, the speech log); empty: nowhere.
enum class AudioLogLevel { Debug, Info };
using AudioLog = std::function<void(AudioLogLevel level, const std::string& line)>;

inline void logInfo(const AudioLog& log, const std::string& line) {
    if (log)
        log(AudioLogLevel::Info, line);
}

inline void logDebug(const AudioLog& log, const std::string& line) {
    if (log)
        log(AudioLogLevel::Debug, line);
}

} // namespace announcer
