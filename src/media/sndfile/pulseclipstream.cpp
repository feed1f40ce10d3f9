// SPDX-License-Identifier: GPL-3.0-or-later
#include "pulseclipstream.h"

#include "medialog.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace announcer {

namespace {

// Plays a clip's float samples through PulseAudio's blocking simple API. Open refuses formats the
// server cannot take, turns the buffering times into byte counts and wraps the connected stream,
// which the object then owns until its destructor frees it. Write, Flush and Latency all work on
// that one stream; a failed write comes back as false and a failed latency query as zero.
constexpr pa_usec_t RequestUsec = 20'000;

pa_sample_spec Format(int rate, int channels) {
    return {PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(rate),
            static_cast<std::uint8_t>(channels)};
}

} // namespace

bool PulseClipStream::Supports(int rate, int channels) {
    const pa_sample_spec format = Format(rate, channels);
    // The int is checked as well as the spec, because Format() narrows the channel count to 8
    // bits: 258 would become 2 there and pass as valid.
    return rate > 0 && channels > 0 && channels <= int(PA_CHANNELS_MAX) &&
           pa_sample_spec_valid(&format);
}

std::unique_ptr<PulseClipStream> PulseClipStream::Open(const std::string& sink, int rate,
                                                       int channels) {
    if (!Supports(rate, channels))
        return {};
    const pa_sample_spec format = Format(rate, channels);
    pa_buffer_attr buffer;
    // The value -1 leaves a field to the server.
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    // At 44100 Hz stereo a frame is 8 bytes, so 150 ms is 6615 frames or 52920 bytes, and the 20
    // ms of prebuf and minreq are 7056 bytes each.
    buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(TargetUsec, &format));
    buffer.prebuf = static_cast<std::uint32_t>(pa_usec_to_bytes(PrebufferUsec, &format));
    buffer.minreq = static_cast<std::uint32_t>(pa_usec_to_bytes(RequestUsec, &format));
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "announcer", PA_STREAM_PLAYBACK,
                                      sink.empty() ? nullptr : sink.c_str(), "Media", &format,
                                      nullptr, &buffer, &error);
    if (!stream) {
        qCInfo(lcMedia) << "No PulseAudio stream on"
                        << (sink.empty() ? "the default sink" : sink.c_str()) << ":"
                        << pa_strerror(error);
        return {};
    }
    return std::unique_ptr<PulseClipStream>(new PulseClipStream(stream, sink, rate, channels));
}

PulseClipStream::PulseClipStream(pa_simple* stream, std::string sink, int rate, int channels)
    : ClipStream(std::move(sink), rate, channels)
    , m_stream{stream} {}

PulseClipStream::~PulseClipStream() {
    pa_simple_free(m_stream);
}

bool PulseClipStream::Write(std::span<const float> samples) {
    int error = 0;
    if (pa_simple_write(m_stream, samples.data(), samples.size_bytes(), &error) == 0)
        return true;
    qCInfo(lcMedia) << "The PulseAudio stream failed:" << pa_strerror(error);
    return false;
}

void PulseClipStream::Flush() {
    int error = 0;
    pa_simple_flush(m_stream, &error);
}

std::uint64_t PulseClipStream::Latency() {
    int error = 0;
    const pa_usec_t latency = pa_simple_get_latency(m_stream, &error);
    // The error value is the largest unsigned number; passed on, it would read as an endless
    // delay.
    return latency == static_cast<pa_usec_t>(-1) ? 0 : latency;
}

} // namespace announcer
