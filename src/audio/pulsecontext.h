// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pcmformat.h"
#include "pulseloop.h"

#include <pulse/sample.h>

#include <string>

struct pa_context;
struct pa_stream;

namespace announcer {

//! A connection to the sound server (libpulse's context) on a loop of its
//! own, kept from one stream to the next by its owner (a PulseOutput, a
//! PulseCapture), whose thread alone uses it.
class PulseContext {
public:
    PulseContext() = default;
    ~PulseContext();
    PulseContext(const PulseContext&) = delete;
    PulseContext& operator=(const PulseContext&) = delete;

    //! Starts connecting anew (a connection there was is dropped first);
    //! false, with why set, when no server can be reached at all.
    bool connect(std::string& why);
    void disconnect();

    //! The connection; nullptr before connect().
    [[nodiscard]] pa_context* get() const noexcept { return m_context; }
    //! Connecting or connected.
    [[nodiscard]] bool good() const;
    [[nodiscard]] bool ready() const;
    //! What went wrong last, in libpulse's words.
    [[nodiscard]] std::string error() const;
    [[nodiscard]] PulseLoop& loop() noexcept { return m_loop; }
    //! A new stream named name on the connection (ready() first) in format,
    //! whose sample format is left in sampleFormat; nullptr, with why set,
    //! when the server takes no such stream. kind names the stream in why
    //! ("stream", "recording").
    [[nodiscard]] pa_stream* newStream(const std::string& name, const PcmFormat& format,
                                       const char* kind, pa_sample_spec& sampleFormat,
                                       std::string& why) const;

private:
    PulseLoop m_loop;
    pa_context* m_context{nullptr};
};

} // namespace announcer
