// SPDX-License-Identifier: GPL-3.0-or-later
#include "pulsestream.h"

#include "speechlog.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace announcer {

namespace {

// What the server holds ahead of the speakers. A writer that wakes this late
// still finds sound queued; at the 60 ms pcaudiolib asks for, a loaded
// machine was heard to drop out for 30-100 ms at a time. A cancel flushes
// the buffer, so a longer one does not delay silence.
constexpr pa_usec_t TargetUsec = 200'000;
// Playback starts once this much is written; speech arrives faster than real
// time, so the first write starts it.
constexpr pa_usec_t PrebufferUsec = 20'000;
// The server asks for more in steps of this size.
constexpr pa_usec_t RequestUsec = 20'000;

} // namespace

std::unique_ptr<PulseStream> PulseStream::Open(const std::string& sink, int sampleRate) {
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(sampleRate), 1};
    if (!pa_sample_spec_valid(&format))
        return {};
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(TargetUsec, &format));
    buffer.prebuf = static_cast<std::uint32_t>(pa_usec_to_bytes(PrebufferUsec, &format));
    buffer.minreq = static_cast<std::uint32_t>(pa_usec_to_bytes(RequestUsec, &format));
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    // The names the server shows for the stream, as espeak-ng's own output
    // (pcaudiolib) gave them.
    pa_simple* stream = pa_simple_new(nullptr, "announcer", PA_STREAM_PLAYBACK,
                                      sink.empty() ? nullptr : sink.c_str(), "Speech", &format,
                                      nullptr, &buffer, &error);
    if (!stream) {
        qCDebug(lcSpeech) << "No PulseAudio stream:" << pa_strerror(error);
        return {};
    }
    return std::unique_ptr<PulseStream>(new PulseStream(stream));
}

PulseStream::PulseStream(pa_simple* stream)
    : m_stream{stream, &pa_simple_free} {}

bool PulseStream::Write(std::span<const std::int16_t> samples) {
    int error = 0;
    if (pa_simple_write(m_stream.get(), samples.data(), samples.size_bytes(), &error) == 0)
        return true;
    qCInfo(lcSpeech) << "The PulseAudio stream failed:" << pa_strerror(error);
    return false;
}

void PulseStream::Drain() {
    int error = 0;
    pa_simple_drain(m_stream.get(), &error);
}

void PulseStream::Flush() {
    int error = 0;
    pa_simple_flush(m_stream.get(), &error);
}

} // namespace announcer
