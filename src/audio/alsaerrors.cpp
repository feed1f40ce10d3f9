// SPDX-License-Identifier: GPL-3.0-or-later
#include "alsaerrors.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

namespace announcer {

namespace {

// Passes ALSA's own error messages to a single log for the whole process. The mutex guards
// g_errorLog, and it is held while the log runs, so the log must not call routeAlsaErrors() or
// cause an ALSA error itself.
std::mutex g_errorLogMutex;
std::function<void(const std::string&)> g_errorLog;

__attribute__((format(printf, 5, 6))) void logAlsaError(const char* /*file*/, int /*line*/,
                                                        const char* function, int error,
                                                        const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    const std::lock_guard lock(g_errorLogMutex);
    if (g_errorLog)
        g_errorLog(std::string("ALSA: ") + function + ": " + text +
                   (error ? std::string(": ") + snd_strerror(error) : std::string()));
}

} // namespace

void routeAlsaErrors(const AudioLog& log) {
    {
        const std::lock_guard lock(g_errorLogMutex);
        // An empty log does not take the place, so a later caller with a real one still gets it.
        if (!g_errorLog && log)
            g_errorLog = [log](const std::string& line) { logDebug(log, line); };
    }
    // A static's initialiser runs once even with several threads, so the handler is set a single
    // time.
    static const bool routed = [] {
        snd_lib_error_set_handler(&logAlsaError);
        return true;
    }();
    (void)routed;
}

} // namespace announcer
