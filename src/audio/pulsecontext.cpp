// SPDX-License-Identifier: GPL-3.0-or-later
#include "pulsecontext.h"

#include <pulse/channelmap.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>

namespace announcer {

// The context uses the loop's API, so it has to go before m_loop is destroyed, which happens after
// this body.
PulseContext::~PulseContext() {
    disconnect();
}

// True means that the attempt has started, not that it succeeded: good() and ready() tell how it
// goes while the loop runs. After a failure the context may remain, with good() false, until the
// next connect() or disconnect().
bool PulseContext::connect(std::string& why) {
    disconnect();
    m_context = pa_context_new(m_loop.api(), "announcer");
    if (m_context && pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0)
        return true;
    why = pa_strerror(m_context ? pa_context_errno(m_context) : PA_ERR_INTERNAL);
    return false;
}

void PulseContext::disconnect() {
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
}

bool PulseContext::good() const {
    return m_context && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context));
}

bool PulseContext::ready() const {
    return m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

// Without a context the text is that of a terminated connection, so callers read the error before
// they disconnect.
std::string PulseContext::error() const {
    return pa_strerror(m_context ? pa_context_errno(m_context) : PA_ERR_CONNECTIONTERMINATED);
}

pa_stream* PulseContext::newStream(const std::string& name, const PcmFormat& format,
                                   const char* kind, pa_sample_spec& sampleFormat,
                                   std::string& why) const {
    sampleFormat = {format.sample == PcmFormat::Sample::Float32 ? PA_SAMPLE_FLOAT32NE
                                                                : PA_SAMPLE_S16NE,
                    std::uint32_t(format.rate), std::uint8_t(format.channels)};
    // The channel count is checked again as an int because the sample spec holds it in 8 bits: 258
    // channels would become 2 there and pass as valid.
    if (!pa_sample_spec_valid(&sampleFormat) || format.channels > int(PA_CHANNELS_MAX)) {
        why = std::string("The sound server takes no ") + kind + " of this format";
        return nullptr;
    }
    pa_channel_map map;
    // Gives a layout to channel counts that have no standard one, where the plain default mapping
    // would fail.
    pa_channel_map_init_extend(&map, unsigned(format.channels), PA_CHANNEL_MAP_DEFAULT);
    pa_stream* stream = pa_stream_new(m_context, name.c_str(), &sampleFormat, &map);
    if (!stream)
        why = std::string("No ") + kind + " on the sound server: " + error();
    return stream;
}

} // namespace announcer
