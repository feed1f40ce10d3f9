// SPDX-License-Identifier: GPL-3.0-or-later
#include "pulsecapture.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace announcer {

namespace {

// The server hands over what was recorded in pieces of this length.
constexpr std::uint64_t FragmentUsec = 20'000;

} // namespace

// The name and the log are only stored here. Nothing touches the server until open(), so an object
// that is never opened makes no connection.
PulseCapture::PulseCapture(std::string streamName, AudioLog log)
    : m_streamName{std::move(streamName)}
    , m_log{std::move(log)} {}

// The stream and any open question go before the members do, because libpulse's callbacks hold a
// plain pointer to this object.
PulseCapture::~PulseCapture() {
    disconnect();
}

// Success only means that connecting has begun. The context becomes ready during later wait()
// calls, and status() then carries the opening on.
void PulseCapture::connect() {
    disconnect();
    if (std::string why; !m_server.connect(why))
        fail(Failure::NoServer, "No sound server: " + why);
}

// The stream belongs to the context, so it is released first.
void PulseCapture::disconnect() {
    destroyStream();
    m_server.disconnect();
}

// Callers put the server's error text into why before calling, since after disconnect() the
// context that knew the error is gone. Failed then stands until the next open() or close().
void PulseCapture::fail(Failure failure, const std::string& why) {
    logInfo(m_log, why);
    m_status = Status::Failed;
    m_failure = failure;
    // A connection that failed is of no more use; a missing or refused
    // source leaves it.
    if (failure == Failure::NoSource || failure == Failure::Refused)
        destroyStream();
    else
        disconnect();
}

// Starts the opening and returns without waiting. There are three cases: no usable connection, so
// a new one is begun; a ready one, so the first question goes out at once; one still connecting,
// where nothing is done here and status() asks once it is ready. Opening is set before connect(),
// because connect() may fail at once and its Failed must not be overwritten.
void PulseCapture::open(const PcmFormat& format) {
    destroyStream();
    m_format = format;
    m_status = Status::Opening;
    m_failure = Failure::None;
    m_step = Step::Connecting;
    m_sourceName.clear();
    m_description.clear();
    // One deadline covers the whole opening: connecting, both questions and the stream together
    // get 1500 ms.
    m_deadline = Clock::now() + std::chrono::milliseconds(ConnectTimeoutMs);
    if (!m_server.good())
        connect();
    else if (m_server.ready())
        askServer();
}

// Safe to call with no question open. Every new question and destroyStream() pass through here, so
// at most one operation is held at a time.
void PulseCapture::cancelAsking() {
    if (m_asking) {
        pa_operation_cancel(m_asking);
        pa_operation_unref(m_asking);
        m_asking = nullptr;
    }
}

// The opening runs as a chain: the answer here leads to askSource(), and its answer leads to
// createStream(). The answers arrive while wait() dispatches the loop, never inside this call, so
// m_asking is set by the time the lambda runs.
void PulseCapture::askServer() {
    cancelAsking();
    m_step = Step::AskingServer;
    m_asking = pa_context_get_server_info(
        m_server.get(),
        [](pa_context*, const pa_server_info* info, void* data) {
            auto* self = static_cast<PulseCapture*>(data);
            // m_asking is emptied before going on, since both fail() and askSource() call
            // cancelAsking(), which would otherwise release the same operation a second time.
            pa_operation_unref(std::exchange(self->m_asking, nullptr));
            if (!info || !info->default_source_name || !*info->default_source_name)
                self->fail(Failure::NoSource, "The sound server has no default source");
            else
                self->askSource(info->default_source_name);
        },
        this);
}

void PulseCapture::askSource(const char* name) {
    cancelAsking();
    m_step = Step::AskingSource;
    m_sourceName = name;
    // Cleared for each question, so the verdict on an earlier source cannot carry over to this
    // one.
    m_sourceIsMonitor = false;
    m_asking = pa_context_get_source_info_by_name(
        m_server.get(), name,
        [](pa_context*, const pa_source_info* info, int eol, void* data) {
            auto* self = static_cast<PulseCapture*>(data);
            // libpulse calls this once with the source and once more with info null to end the
            // list. The operation is kept until that last call, and only there is the next step
            // chosen. A negative eol means that the question failed.
            if (info) {
                self->sourceFound(*info);
                return;
            }
            pa_operation_unref(std::exchange(self->m_asking, nullptr));
            if (eol < 0)
                self->fail(Failure::NoSource, "The sound server's default source " +
                                                  self->m_sourceName + " is not there");
            else if (self->m_sourceIsMonitor)
                self->fail(Failure::NoSource, "The sound server's default source " +
                                                  self->m_sourceName +
                                                  " is a sink's monitor, no microphone");
            else
                self->createStream();
        },
        this);
}

void PulseCapture::sourceFound(const pa_source_info& info) {
    // Only a monitor source names a sink here; others carry PA_INVALID_INDEX. The verdict is acted
    // on when the list ends, after the description has been stored.
    m_sourceIsMonitor = info.monitor_of_sink != PA_INVALID_INDEX;
    m_description = info.description && *info.description ? info.description : info.name;
}

// Reached only from the answer about the source, with the context ready and m_sourceName filled
// in. The status stays Opening until status() sees the stream ready.
void PulseCapture::createStream() {
    m_step = Step::Streaming;
    pa_sample_spec sampleFormat;
    std::string why;
    m_stream = m_server.newStream(m_streamName, m_format, "recording", sampleFormat, why);
    if (!m_stream) {
        fail(Failure::Refused, why);
        return;
    }
    // A value of -1 leaves the choice to the server. For recording only fragsize matters beside
    // maxlength: at 48000 Hz with two 16-bit channels, 20 ms is 960 frames of 4 bytes, so 3840
    // bytes.
    pa_buffer_attr buffer;
    buffer.maxlength = std::uint32_t(-1);
    buffer.tlength = std::uint32_t(-1);
    buffer.prebuf = std::uint32_t(-1);
    buffer.minreq = std::uint32_t(-1);
    buffer.fragsize = std::uint32_t(pa_usec_to_bytes(FragmentUsec, &sampleFormat));
    if (pa_stream_connect_record(m_stream, m_sourceName.c_str(), &buffer,
                                 PA_STREAM_ADJUST_LATENCY) < 0)
        fail(Failure::Refused,
             std::string("No recording on the sound server: ") + m_server.error());
}

// The question is cancelled first, so that no late answer creates a stream after this. Leftover
// bytes go too, because the next stream may have another format.
void PulseCapture::destroyStream() {
    cancelAsking();
    if (m_stream) {
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    m_pending.clear();
}

// Besides reporting, this moves the opening forward, so the owner has to call it between waits.
// Closed and Failed are final until the next open().
PcmCapture::Status PulseCapture::status() {
    if (m_status != Status::Opening && m_status != Status::Ready)
        return m_status;
    if (!m_server.good()) {
        // The text is copied before fail() drops the context it comes from.
        const std::string error = m_server.error();
        if (m_status == Status::Ready)
            fail(Failure::Lost, "The sound server connection failed: " + error);
        else
            fail(Failure::NoServer, "No sound server: " + error);
        return m_status;
    }
    // askServer() moves m_step on, so repeated calls while the answer is awaited do not ask again.
    if (m_server.ready() && m_step == Step::Connecting)
        askServer();
    if (m_stream) {
        const pa_stream_state_t stream = pa_stream_get_state(m_stream);
        if (stream == PA_STREAM_READY && m_status == Status::Opening) {
            m_status = Status::Ready;
        } else if (!PA_STREAM_IS_GOOD(stream)) {
            // The same stream failure means different things by phase: a stream that was ready is
            // Lost, while one still opening was either given an unknown source or refused.
            const int error = pa_context_errno(m_server.get());
            if (m_status == Status::Ready)
                fail(Failure::Lost,
                     std::string("The sound server's recording failed: ") + pa_strerror(error));
            else if (error == PA_ERR_NOENTITY)
                fail(Failure::NoSource, "The sound server has no source " + m_sourceName);
            else
                fail(Failure::Refused,
                     std::string("The sound server refused the recording: ") + pa_strerror(error));
            return m_status;
        }
    }
    if (m_status == Status::Opening && Clock::now() >= m_deadline)
        fail(Failure::NoAnswer, "The sound server does not answer");
    return m_status;
}

// Never blocks: it hands out leftovers first, then what the server has ready, in whole frames. It
// goes through status() so that a broken stream is noticed before it is used; Ready implies that
// m_stream is set.
std::size_t PulseCapture::read(void* frames, std::size_t count) {
    if (status() != Status::Ready)
        return 0;
    const std::size_t frameBytes = m_format.frameBytes();
    auto* out = static_cast<std::uint8_t*>(frames);
    std::size_t room = count * frameBytes;
    std::size_t given = std::min(room, m_pending.size() / frameBytes * frameBytes);
    if (given > 0) {
        std::memcpy(out, m_pending.data(), given);
        m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(given));
        room -= given;
    }
    // Runs until the server has nothing more or a piece did not fit. Leftover bytes stop the loop,
    // so they are handed out before anything newer.
    while (m_pending.empty()) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(m_stream, &data, &bytes) < 0) {
            // fail() discards the stream, but frames already copied out still count for the
            // caller.
            fail(Failure::Lost,
                 std::string("The sound server's recording failed: ") + m_server.error());
            return given / frameBytes;
        }
        if (bytes == 0)
            break;
        // No data with a length is a hole, something the server lost: skipped.
        if (data) {
            const auto* in = static_cast<const std::uint8_t*>(data);
            // With 4-byte frames and room for 100, a piece of 960 bytes gives 400 to the caller
            // and leaves 560 in m_pending. The next read of 100 frames is served from those alone
            // and leaves 160.
            const std::size_t now = std::min(room, bytes) / frameBytes * frameBytes;
            std::memcpy(out + given, in, now);
            given += now;
            room -= now;
            m_pending.assign(in + now, in + bytes);
        }
        // The piece belongs to libpulse until it is dropped, so the rest is copied to m_pending
        // first. Holes are dropped as well, or the next peek would return the same one; an empty
        // buffer must not be dropped, hence the break above.
        pa_stream_drop(m_stream);
    }
    return given / frameBytes;
}

// Only the stream goes; the connection stays for the next open().
void PulseCapture::close() {
    destroyStream();
    m_status = Status::Closed;
    m_failure = Failure::None;
}

void PulseCapture::wait(int wakeFd, int timeoutMs) {
    // While opening, the wait ends by the deadline even with a longer or unlimited timeout, so
    // that status() can report NoAnswer in time.
    if (m_status == Status::Opening)
        m_server.loop().iterate(wakeFd, timeoutMs, m_deadline);
    else
        m_server.loop().iterate(wakeFd, timeoutMs);
}

} // namespace announcer
