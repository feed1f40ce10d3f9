// SPDX-License-Identifier: GPL-3.0-or-later
#include "alsaclipstream.h"

#include "medialog.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace announcer {

namespace {

// More channels than any sound file a clip comes in.
constexpr int MaxChannels = 64;
constexpr unsigned MaxRate = 768'000;

struct PcmCloser {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, PcmCloser>;

const char* DeviceName(const std::string& device) {
    return device.empty() ? AlsaClipStream::DefaultDevice : device.c_str();
}

__attribute__((format(printf, 5, 6))) void LogAlsaError(const char* /*file*/, int /*line*/,
                                                        const char* function, int error,
                                                        const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    qCDebug(lcMedia).nospace() << "ALSA: " << function << ": " << text << (error ? ": " : "")
                               << (error ? snd_strerror(error) : "");
}

//! ALSA writes its own errors (a machine without a sound card gets three
//! lines about an unknown default device) to standard error; they go to the
//! media log's debug level instead, beside the message that says what failed.
void RouteAlsaErrors() {
    static const bool routed = [] {
        snd_lib_error_set_handler(&LogAlsaError);
        return true;
    }();
    Q_UNUSED(routed);
}

//! Opens without waiting for a device that another program holds: that is
//! an error at once, not a playback thread stuck until the game ends.
Pcm OpenPcm(const char* name, int& error) {
    RouteAlsaErrors();
    snd_pcm_t* pcm = nullptr;
    error = snd_pcm_open(&pcm, name, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    return Pcm{error < 0 ? nullptr : pcm};
}

//! Float samples when the device takes them, 16-bit ones otherwise; a 150 ms
//! buffer, and playback that starts once 20 ms are written.
bool Configure(snd_pcm_t* pcm, int rate, int channels, bool& floats) {
    // Asked first, so that ALSA logs no refusal for a device without floats.
    snd_pcm_hw_params_t* hardware = nullptr;
    snd_pcm_hw_params_alloca(&hardware);
    floats = snd_pcm_hw_params_any(pcm, hardware) < 0 ||
             snd_pcm_hw_params_test_format(pcm, hardware, SND_PCM_FORMAT_FLOAT) == 0;
    int error = snd_pcm_set_params(pcm, floats ? SND_PCM_FORMAT_FLOAT : SND_PCM_FORMAT_S16,
                                   SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(channels),
                                   unsigned(rate), 1, unsigned(ClipStream::TargetUsec));
    if (error < 0) {
        qCInfo(lcMedia) << "The ALSA device" << snd_pcm_name(pcm) << "takes no" << rate << "Hz,"
                        << channels << "channel stream:" << snd_strerror(error);
        return false;
    }
    snd_pcm_sw_params_t* software = nullptr;
    snd_pcm_sw_params_alloca(&software);
    const auto start =
        snd_pcm_uframes_t(std::uint64_t(rate) * ClipStream::PrebufferUsec / 1'000'000);
    if ((error = snd_pcm_sw_params_current(pcm, software)) < 0 ||
        (error = snd_pcm_sw_params_set_start_threshold(
             pcm, software, std::max<snd_pcm_uframes_t>(1, start))) < 0 ||
        (error = snd_pcm_sw_params(pcm, software)) < 0) {
        qCInfo(lcMedia) << "The ALSA device" << snd_pcm_name(pcm)
                        << "refused its start threshold:" << snd_strerror(error);
        return false;
    }
    // Writes wait for room in the buffer from now on.
    return snd_pcm_nonblock(pcm, 0) == 0;
}

} // namespace

bool AlsaClipStream::Supports(int rate, int channels) {
    return rate > 0 && unsigned(rate) <= MaxRate && channels > 0 && channels <= MaxChannels;
}

bool AlsaClipStream::Probe(const std::string& device) {
    int error = 0;
    const Pcm pcm = OpenPcm(DeviceName(device), error);
    if (pcm || error == -EBUSY)
        return true;
    qCInfo(lcMedia) << "No ALSA device" << DeviceName(device) << ":" << snd_strerror(error);
    return false;
}

std::unique_ptr<AlsaClipStream> AlsaClipStream::Open(const std::string& device, int rate,
                                                     int channels) {
    if (!Supports(rate, channels))
        return {};
    int error = 0;
    Pcm pcm = OpenPcm(DeviceName(device), error);
    if (!pcm) {
        qCInfo(lcMedia) << "Cannot open the ALSA device" << DeviceName(device) << ":"
                        << snd_strerror(error);
        return {};
    }
    bool floats = false;
    if (!Configure(pcm.get(), rate, channels, floats))
        return {};
    return std::unique_ptr<AlsaClipStream>(
        new AlsaClipStream(pcm.release(), floats, device, rate, channels));
}

AlsaClipStream::AlsaClipStream(snd_pcm_t* pcm, bool floats, std::string device, int rate,
                               int channels)
    : ClipStream(std::move(device), rate, channels)
    , m_pcm{pcm}
    , m_floats{floats} {}

AlsaClipStream::~AlsaClipStream() {
    // After a flush (a new clip, pause, stop) nothing is left to drain; at a
    // clip's end the closing silence is, which keeps the last samples from
    // being cut off.
    if (snd_pcm_state(m_pcm) == SND_PCM_STATE_RUNNING)
        snd_pcm_drain(m_pcm);
    snd_pcm_close(m_pcm);
}

bool AlsaClipStream::Write(std::span<const float> samples) {
    const void* data = samples.data();
    std::size_t sampleSize = sizeof(float);
    if (!m_floats) {
        m_converted.resize(samples.size());
        // The scale libsndfile reads 16-bit samples with, so that they come
        // out as they were.
        std::transform(samples.begin(), samples.end(), m_converted.begin(), [](float s) {
            return static_cast<std::int16_t>(std::clamp(std::lrint(s * 32768.0f), -32768L, 32767L));
        });
        data = m_converted.data();
        sampleSize = sizeof(std::int16_t);
    }
    const auto* bytes = static_cast<const char*>(data);
    auto frames = snd_pcm_uframes_t(samples.size() / std::size_t(Channels()));
    const std::size_t frameSize = sampleSize * std::size_t(Channels());
    while (frames > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, bytes, frames);
        if (written == -EAGAIN) { // not in blocking mode; should it come, wait for room
            snd_pcm_wait(m_pcm, 100);
            continue;
        }
        if (written < 0) {
            // An underrun (the writer was late) or a suspend is recovered
            // and playback goes on; anything else means the device is gone.
            if (const int error = snd_pcm_recover(m_pcm, int(written), 1); error < 0) {
                qCInfo(lcMedia) << "The ALSA device" << snd_pcm_name(m_pcm)
                                << "failed:" << snd_strerror(error);
                return false;
            }
            continue;
        }
        bytes += std::size_t(written) * frameSize;
        frames -= snd_pcm_uframes_t(written);
    }
    return true;
}

void AlsaClipStream::Flush() {
    snd_pcm_drop(m_pcm);
    snd_pcm_prepare(m_pcm);
}

std::uint64_t AlsaClipStream::Latency() {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(m_pcm, &delay) < 0 || delay <= 0)
        return 0;
    return std::uint64_t(delay) * 1'000'000 / std::uint64_t(Rate());
}

} // namespace announcer
