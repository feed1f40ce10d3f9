// SPDX-License-Identifier: GPL-3.0-or-later
#include "pulseoutput.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <utility>

namespace announcer {

namespace {

// The server asks for more in steps of this size.
constexpr std::uint64_t RequestUsec = 20'000;

// libpulse returns null when a request could not be made. Giving up the reference does not cancel
// the request, which still runs its course.
void unref(pa_operation* operation) {
    if (operation)
        pa_operation_unref(operation);
}

} // namespace

PulseOutput::PulseOutput(std::string streamName, std::uint64_t bufferUsec,
                         std::uint64_t prebufferUsec, AudioLog log)
    : m_streamName{std::move(streamName)}
    , m_bufferUsec{bufferUsec}
    , m_prebufferUsec{prebufferUsec}
    , m_log{std::move(log)} {}

// Stream and connection are closed before the members go, as the timing callback holds a pointer
// to this object.
PulseOutput::~PulseOutput() {
    disconnect();
}

void PulseOutput::connect() {
    disconnect();
    if (std::string why; !m_server.connect(why))
        fail(Failure::NoServer, "No sound server: " + why);
}

// The stream belongs to the context, so it is released first.
void PulseOutput::disconnect() {
    destroyStream();
    m_server.disconnect();
}

// why must be complete before the call, since disconnect() drops the context that holds the
// server's error.
void PulseOutput::fail(Failure failure, const std::string& why) {
    logInfo(m_log, why);
    m_status = Status::Failed;
    m_failure = failure;
    // A connection that failed is of no more use; a refused stream leaves it.
    if (failure == Failure::NoSuchSink || failure == Failure::Refused)
        destroyStream();
    else
        disconnect();
}

// Returns without waiting for the server. When a connection is still being made, nothing more
// happens here and status() creates the stream once it is ready. Opening is set before connect(),
// whose immediate failure must be the last word.
void PulseOutput::open(const PcmFormat& format, const std::string& sink) {
    destroyStream();
    m_format = format;
    m_sink = sink;
    m_status = Status::Opening;
    m_failure = Failure::None;
    // Every stream starts idle, matching the corked start in createStream(). A setIdle(false)
    // during the opening is only remembered, and status() applies it when the stream is ready.
    m_idle = true;
    m_deadline = Clock::now() + std::chrono::milliseconds(ConnectTimeoutMs);
    // A connection that failed meanwhile (the server restarted) is made anew.
    if (!m_server.good())
        connect();
    else if (m_server.ready())
        createStream();
}

void PulseOutput::createStream() {
    pa_sample_spec sampleFormat;
    std::string why;
    m_stream = m_server.newStream(m_streamName, m_format, "stream", sampleFormat, why);
    if (!m_stream) {
        fail(Failure::Refused, why);
        return;
    }
    pa_buffer_attr buffer;
    buffer.maxlength = std::uint32_t(-1);
    // tlength is how much the server tries to keep buffered, and prebuf how much it wants before
    // it starts playing by itself. Both are given as times and turned into bytes of this format:
    // 20 ms at 48000 Hz with two 16-bit channels is 3840 bytes.
    buffer.tlength = std::uint32_t(pa_usec_to_bytes(m_bufferUsec, &sampleFormat));
    buffer.prebuf = std::uint32_t(pa_usec_to_bytes(m_prebufferUsec, &sampleFormat));
    buffer.minreq = std::uint32_t(pa_usec_to_bytes(RequestUsec, &sampleFormat));
    buffer.fragsize = std::uint32_t(-1);
    // No automatic timing updates: they would wake the program while it is
    // idle. The player asks for them while it plays.
    const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY |
                                         PA_STREAM_START_CORKED);
    // A null device lets the server pick its default sink, which is what an empty m_sink stands
    // for.
    if (pa_stream_connect_playback(m_stream, m_sink.empty() ? nullptr : m_sink.c_str(), &buffer,
                                   flags, nullptr, nullptr) < 0)
        fail(Failure::Refused, std::string("No stream on the sound server: ") + m_server.error());
    // These figures describe one stream only; a new one starts with nothing written and no timing
    // request open.
    m_writtenSinceFlush = 0;
    m_seekBack = 0;
    m_latency = 0;
    m_timingPending = false;
}

void PulseOutput::destroyStream() {
    if (m_stream) {
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
}

// Reports the state and also drives the opening: it creates the stream once the connection is
// ready and takes note when the stream is. The owner therefore calls it between waits. Closed and
// Failed stay until the next open().
PcmOutput::Status PulseOutput::status() {
    if (m_status != Status::Opening && m_status != Status::Ready)
        return m_status;
    if (!m_server.good()) {
        // Copied before fail() drops the context it comes from.
        const std::string error = m_server.error();
        if (m_status == Status::Ready)
            fail(Failure::Lost, "The sound server connection failed: " + error);
        else
            fail(Failure::NoServer, "No sound server: " + error);
        return m_status;
    }
    if (m_server.ready() && !m_stream && m_status == Status::Opening)
        createStream();
    if (m_stream) {
        const pa_stream_state_t stream = pa_stream_get_state(m_stream);
        if (stream == PA_STREAM_READY && m_status == Status::Opening) {
            // Ready has to be set before refreshLatency(), which does nothing in any other state.
            m_status = Status::Ready;
            if (!m_idle)
                unref(pa_stream_cork(m_stream, 0, nullptr, nullptr));
            refreshLatency();
        } else if (!PA_STREAM_IS_GOOD(stream)) {
            // A failure after Ready is Lost. Before that, a missing entity means that the named
            // sink does not exist, and any other error that the stream was refused.
            const int error = pa_context_errno(m_server.get());
            if (m_status == Status::Ready)
                fail(Failure::Lost,
                     std::string("The sound server's stream failed: ") + pa_strerror(error));
            else if (error == PA_ERR_NOENTITY)
                fail(Failure::NoSuchSink, "The sound server has no sink " + m_sink);
            else
                fail(Failure::Refused,
                     std::string("The sound server refused the stream: ") + pa_strerror(error));
            return m_status;
        }
    }
    if (m_status == Status::Opening && Clock::now() >= m_deadline)
        fail(Failure::NoAnswer, "The sound server does not answer");
    return m_status;
}

std::size_t PulseOutput::writable() {
    if (m_status != Status::Ready)
        return 0;
    const std::size_t bytes = pa_stream_writable_size(m_stream);
    // libpulse reports an error as the largest size, which must not be taken for endless room. A
    // partial frame is rounded away: 3842 bytes at 4 per frame are 960 frames.
    return bytes == std::size_t(-1) ? 0 : bytes / m_format.frameBytes();
}

// Takes all frames or none; it does not check writable() itself. Without a free callback libpulse
// copies the data, so the caller may reuse its buffer at once.
std::size_t PulseOutput::write(const void* frames, std::size_t count) {
    if (m_status != Status::Ready || count == 0)
        return 0;
    // The offset from earlier rewinds applies to this write alone, so it is reset as it is used.
    // Going back 480 frames of 4 bytes gives an offset of -1920, and the new data replaces what
    // was queued there.
    if (pa_stream_write(m_stream, frames, count * m_format.frameBytes(), nullptr,
                        -std::exchange(m_seekBack, 0), PA_SEEK_RELATIVE) < 0) {
        fail(Failure::Lost, std::string("The sound server's stream failed: ") + m_server.error());
        return 0;
    }
    m_writtenSinceFlush += std::int64_t(count);
    return count;
}

// Once the buffer is emptied there is nothing left to go back over, so the count and the pending
// offset are cleared with it. The old latency no longer holds, so a new figure is asked for.
void PulseOutput::flush() {
    if (m_status != Status::Ready)
        return;
    unref(pa_stream_flush(m_stream, nullptr, nullptr));
    m_writtenSinceFlush = 0;
    m_seekBack = 0;
    m_latency = 0;
    refreshLatency();
}

// Sends nothing to the server: it only notes how far back the next write() begins, and several
// calls add up. It reaches no further than the frames written since the last flush: with 1000
// written, a request for 1500 returns 1000. It does not check whether those frames have already
// been played.
std::size_t PulseOutput::rewind(std::size_t frames) {
    if (m_status != Status::Ready)
        return 0;
    frames =
        std::min<std::size_t>(frames, std::size_t(std::max<std::int64_t>(0, m_writtenSinceFlush)));
    m_seekBack += std::int64_t(frames * m_format.frameBytes());
    m_writtenSinceFlush -= std::int64_t(frames);
    return frames;
}

void PulseOutput::start() {
    // Makes the server play what it has even if less than prebuf was written, which matters for
    // sounds shorter than that.
    if (m_status == Status::Ready)
        unref(pa_stream_trigger(m_stream, nullptr, nullptr));
}

std::uint64_t PulseOutput::latency() {
    if (m_status != Status::Ready)
        return 0;
    // A stream that has run out is all in the sink, which plays it out in
    // real time; the server's figure of it stands still at the sink's own
    // latency (100 ms and more on a tunnel to another server), so what is
    // left is that less the time the sink has played since.
    if (const pa_timing_info* info = pa_stream_get_timing_info(m_stream);
        info && !info->playing && !info->read_index_corrupt && !info->write_index_corrupt &&
        info->write_index > 0 && info->read_index >= info->write_index) {
        const pa_sample_spec* sampleFormat = pa_stream_get_sample_spec(m_stream);
        // Time played since is the data the sink has consumed since the underrun plus the age of
        // this report. With a sink latency of 100 ms, 3840 bytes (20 ms at 48000 Hz, two 16-bit
        // channels) and a report 30 ms old, 50 ms are left.
        const std::uint64_t played =
            (info->since_underrun > 0
                 ? pa_bytes_to_usec(std::uint64_t(info->since_underrun), sampleFormat)
                 : 0) +
            pa_timeval_age(&info->timestamp);
        // The figures are unsigned, so a sink that has played for longer than its latency must
        // give 0 rather than wrap round.
        m_latency = info->sink_usec > played ? info->sink_usec - played : 0;
        return m_latency;
    }
    pa_usec_t usec = 0;
    int negative = 0;
    if (pa_stream_get_latency(m_stream, &usec, &negative) == 0)
        m_latency = negative ? 0 : usec;
    else
        // No figure since a flush: nothing written since is heard yet.
        m_latency = m_format.usec(m_writtenSinceFlush);
    return m_latency;
}

// Keeps at most one request open, so calling it often does not pile them up on a slow server. The
// answer arrives during wait().
void PulseOutput::refreshLatency() {
    if (m_status != Status::Ready || m_timingPending)
        return;
    pa_operation* operation = pa_stream_update_timing_info(
        m_stream,
        [](pa_stream*, int, void* self) {
            static_cast<PulseOutput*>(self)->m_timingPending = false;
        },
        this);
    // Without an operation no callback will come, so nothing may be marked as pending, or later
    // requests would be held back.
    m_timingPending = operation != nullptr;
    m_timingAsked = Clock::now();
    unref(operation);
}

// Zero when no request is open, otherwise how long the current one has waited, which grows while
// the server is silent.
std::chrono::milliseconds PulseOutput::unanswered() const {
    if (!m_timingPending)
        return {};
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_timingAsked);
}

// Before Ready only the wish is stored, and status() acts on it later. On resuming, a timing
// update is asked for at once, since none comes by itself.
void PulseOutput::setIdle(bool idle) {
    if (idle == m_idle)
        return;
    m_idle = idle;
    if (m_status == Status::Ready) {
        unref(pa_stream_cork(m_stream, idle ? 1 : 0, nullptr, nullptr));
        if (!idle)
            refreshLatency();
    }
}

// Keeps the connection, unlike disconnect(), so the next open() can create its stream without
// connecting again.
void PulseOutput::close() {
    destroyStream();
    m_status = Status::Closed;
    m_failure = Failure::None;
}

// Libpulse's callbacks run only from here. wantRoom is not needed, since the server's requests for
// more data wake the loop like any other message. During the opening the deadline caps the wait,
// so that status() can report NoAnswer in time.
void PulseOutput::wait(int wakeFd, int timeoutMs, bool /*wantRoom*/) {
    if (m_status == Status::Opening)
        m_server.loop().iterate(wakeFd, timeoutMs, m_deadline);
    else
        m_server.loop().iterate(wakeFd, timeoutMs);
}

} // namespace announcer
