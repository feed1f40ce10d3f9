// SPDX-License-Identifier: GPL-3.0-or-later
#include "alsaoutput.h"

#include "alsaerrors.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <poll.h>

namespace announcer {

namespace {

// Plays PCM through an ALSA device opened without blocking. open() sets up the stream, the caller
// then asks writable() for room, hands frames to write() and sleeps in wait() until there is room
// or the wake descriptor fires. m_status gates these calls: outside Ready they take nothing and
// report zero. Errors met while playing go through recover(), which either lets the stream go on
// or marks it Failed and Lost. After that, open() is needed to play again.
const char* deviceName(const std::string& device) {
    return device.empty() ? AlsaOutput::DefaultDevice : device.c_str();
}

// Returns null with the negative ALSA code in error. Errors are routed before the open, so that
// what ALSA says about a failing device reaches the log.
snd_pcm_t* openPcm(const char* name, const AudioLog& log, int& error) {
    routeAlsaErrors(log);
    snd_pcm_t* pcm = nullptr;
    error = snd_pcm_open(&pcm, name, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    return error < 0 ? nullptr : pcm;
}

} // namespace

AlsaOutput::AlsaOutput(std::uint64_t bufferUsec, std::uint64_t prebufferUsec, AudioLog log)
    : m_bufferUsec{bufferUsec}
    , m_prebufferUsec{prebufferUsec}
    , m_log{std::move(log)} {}

AlsaOutput::~AlsaOutput() {
    close();
}

bool AlsaOutput::probe(const std::string& device, const AudioLog& log) {
    int error = 0;
    if (snd_pcm_t* pcm = openPcm(deviceName(device), log, error)) {
        snd_pcm_close(pcm);
        return true;
    }
    // A device held by another program exists, so it counts as found although it cannot be opened
    // now.
    if (error == -EBUSY)
        return true;
    logInfo(log, std::string("No ALSA device ") + deviceName(device) + ": " + snd_strerror(error));
    return false;
}

void AlsaOutput::open(const PcmFormat& format, const std::string& device) {
    close();
    m_format = format;
    int error = 0;
    m_pcm = openPcm(deviceName(device), m_log, error);
    if (!m_pcm) {
        logInfo(m_log, std::string("Cannot open the ALSA device ") + deviceName(device) + ": " +
                           snd_strerror(error));
        m_status = Status::Failed;
        // A missing device is told apart from one that is there but will not open, such as a busy
        // one.
        m_failure = error == -ENOENT || error == -ENODEV ? Failure::NoSuchSink : Failure::Refused;
        return;
    }
    if (!configure()) {
        snd_pcm_close(m_pcm);
        m_pcm = nullptr;
        m_status = Status::Failed;
        m_failure = Failure::Refused;
        return;
    }
    m_status = Status::Ready;
    m_failure = Failure::None;
}

//! The stream's format (floats as 16-bit samples where the device takes no
//! floats), a buffer of m_bufferUsec, and playback that starts once the
//! prebuffer is written.
bool AlsaOutput::configure() {
    snd_pcm_hw_params_t* hardware = nullptr;
    snd_pcm_hw_params_alloca(&hardware);
    snd_pcm_format_t sample =
        m_format.sample == PcmFormat::Sample::Float32 ? SND_PCM_FORMAT_FLOAT : SND_PCM_FORMAT_S16;
    // Asked first, so that ALSA logs no refusal for a device without floats.
    m_convert = sample == SND_PCM_FORMAT_FLOAT && snd_pcm_hw_params_any(m_pcm, hardware) >= 0 &&
                snd_pcm_hw_params_test_format(m_pcm, hardware, SND_PCM_FORMAT_FLOAT) != 0;
    // From here on the device gets 16-bit samples, while callers go on passing floats; write()
    // converts them.
    if (m_convert)
        sample = SND_PCM_FORMAT_S16;
    // The 1 lets ALSA resample where the hardware lacks the rate. This call also sets a start
    // threshold of its own, so the one below has to come after it.
    int error = snd_pcm_set_params(m_pcm, sample, SND_PCM_ACCESS_RW_INTERLEAVED,
                                   unsigned(m_format.channels), unsigned(m_format.rate), 1,
                                   unsigned(m_bufferUsec));
    if (error < 0) {
        logInfo(m_log, std::string("The ALSA device ") + snd_pcm_name(m_pcm) + " takes no " +
                           std::to_string(m_format.rate) + " Hz, " +
                           std::to_string(m_format.channels) +
                           " channel stream: " + snd_strerror(error));
        return false;
    }
    snd_pcm_sw_params_t* software = nullptr;
    snd_pcm_sw_params_alloca(&software);
    // At least one frame, so that a prebuffer of zero starts playback with the first write.
    const auto startAt =
        snd_pcm_uframes_t(std::max<std::int64_t>(1, m_format.frames(m_prebufferUsec)));
    if ((error = snd_pcm_sw_params_current(m_pcm, software)) < 0 ||
        (error = snd_pcm_sw_params_set_start_threshold(m_pcm, software, startAt)) < 0 ||
        (error = snd_pcm_sw_params(m_pcm, software)) < 0) {
        logInfo(m_log, std::string("The ALSA device ") + snd_pcm_name(m_pcm) +
                           " refused its start threshold: " + snd_strerror(error));
        return false;
    }
    const int count = snd_pcm_poll_descriptors_count(m_pcm);
    // One slot more than the device needs, for the wake descriptor in wait().
    m_fds.resize(std::size_t(std::max(0, count)) + 1);
    return true;
}

// Shared by writable() and write(), which may go on with the stream only if this returns true. On
// failure the handle stays open until close().
bool AlsaOutput::recover(long error) {
    // An underrun (the writer was late) or a suspend is recovered and
    // playback goes on; anything else means the device is gone.
    if (const int result = snd_pcm_recover(m_pcm, int(error), 1); result < 0) {
        logInfo(m_log, std::string("The ALSA device ") + snd_pcm_name(m_pcm) +
                           " failed: " + snd_strerror(result));
        m_status = Status::Failed;
        m_failure = Failure::Lost;
        return false;
    }
    return true;
}

std::size_t AlsaOutput::writable() {
    if (m_status != Status::Ready)
        return 0;
    snd_pcm_sframes_t avail = snd_pcm_avail_update(m_pcm);
    if (avail < 0) {
        if (!recover(avail))
            return 0;
        // Asked again because recovery changes the buffer's state; the first answer was an error
        // code, not a count.
        avail = snd_pcm_avail_update(m_pcm);
    }
    return avail > 0 ? std::size_t(avail) : 0;
}

std::size_t AlsaOutput::write(const void* frames, std::size_t count) {
    if (m_status != Status::Ready || count == 0)
        return 0;
    const void* data = frames;
    if (m_convert) {
        const auto* samples = static_cast<const float*>(frames);
        // count is in frames, so two channels need twice as many samples.
        m_converted.resize(count * std::size_t(m_format.channels));
        // The scale libsndfile reads 16-bit samples with, so that they come
        // out as they were.
        std::transform(samples, samples + m_converted.size(), m_converted.begin(), [](float s) {
            // 0.5 becomes 16384 and -1.0 becomes -32768, but 1.0 gives 32768, one more than 16
            // bits hold, and is clamped to 32767.
            return static_cast<std::int16_t>(std::clamp(std::lrint(s * 32768.0f), -32768L, 32767L));
        });
        data = m_converted.data();
    }
    // The second attempt writes the same frames again after a recovery. If that fails too, 0 is
    // returned and the caller still has its frames.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, data, snd_pcm_uframes_t(count));
        if (written >= 0)
            return std::size_t(written);
        // The buffer is full, which is no error: the caller waits for room and tries again.
        if (written == -EAGAIN)
            return 0;
        if (!recover(written))
            return 0;
    }
    return 0;
}

void AlsaOutput::flush() {
    if (!m_pcm)
        return;
    // Dropping discards what is queued and stops the stream. Without the prepare after it, the
    // next write would fail; with it, playback again waits for the start threshold.
    snd_pcm_drop(m_pcm);
    snd_pcm_prepare(m_pcm);
}

std::size_t AlsaOutput::rewind(std::size_t frames) {
    if (m_status != Status::Ready)
        return 0;
    const snd_pcm_sframes_t rewindable = snd_pcm_rewindable(m_pcm);
    if (rewindable <= 0)
        return 0;
    // With 3000 frames rewindable, a request for 4800 asks ALSA for 3000. The caller must go by
    // the returned count, which may be smaller than its request.
    const snd_pcm_sframes_t taken =
        snd_pcm_rewind(m_pcm, std::min<snd_pcm_uframes_t>(frames, snd_pcm_uframes_t(rewindable)));
    return taken > 0 ? std::size_t(taken) : 0;
}

void AlsaOutput::start() {
    // For a sound shorter than the prebuffer, which would never reach the start threshold. An
    // empty stream is left alone, as it would underrun at once.
    if (m_pcm && snd_pcm_state(m_pcm) == SND_PCM_STATE_PREPARED) {
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(m_pcm, &delay) == 0 && delay > 0)
            snd_pcm_start(m_pcm);
    }
}

std::uint64_t AlsaOutput::latency() {
    if (m_status != Status::Ready)
        return 0;
    // A stream that ran out has played all it was given.
    if (snd_pcm_state(m_pcm) == SND_PCM_STATE_XRUN)
        return 0;
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(m_pcm, &delay) < 0 || delay <= 0)
        return 0;
    return m_format.usec(delay);
}

void AlsaOutput::setIdle(bool idle) {
    // Going idle throws away what is still queued; leaving idle needs nothing, as the flushed
    // stream is already prepared for writing.
    if (idle)
        flush();
}

void AlsaOutput::close() {
    if (m_pcm)
        snd_pcm_close(m_pcm);
    // Cleared so that a second close(), such as the destructor's, does not free the handle twice.
    m_pcm = nullptr;
    m_status = Status::Closed;
}

void AlsaOutput::wait(int wakeFd, int timeoutMs, bool wantRoom) {
    // Keeps a slot for the wake descriptor even if no device was ever opened.
    m_fds.resize(std::max<std::size_t>(m_fds.size(), 1));
    int count = 0;
    if (wantRoom && m_status == Status::Ready)
        count = snd_pcm_poll_descriptors(m_pcm, m_fds.data(), unsigned(m_fds.size() - 1));
    count = std::max(count, 0);
    // Placed right after the device's descriptors: with one of those it takes index 1 and two are
    // polled. Without wantRoom it is polled alone, so a device with room does not end the wait
    // early.
    m_fds[std::size_t(count)] = {wakeFd, POLLIN, 0};
    if (::poll(m_fds.data(), nfds_t(count + 1), timeoutMs) > 0 && count > 0) {
        unsigned short events = 0;
        snd_pcm_poll_descriptors_revents(m_pcm, m_fds.data(), unsigned(count), &events);
        if (events & (POLLERR | POLLNVAL))
            (void)writable(); // recovers, or finds the stream lost
    }
}

} // namespace announcer
