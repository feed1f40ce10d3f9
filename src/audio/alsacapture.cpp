// SPDX-License-Identifier: GPL-3.0-or-later
#include "alsacapture.h"

#include "alsaerrors.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace announcer {

namespace {

// What the device holds of the recording before it must be read.
constexpr unsigned BufferUsec = 200'000;

//! The name of the sound card the device records from, or the device's own.
std::string sourceName(snd_pcm_t* pcm) {
    snd_pcm_info_t* info = nullptr;
    snd_pcm_info_alloca(&info);
    char* name = nullptr;
    if (snd_pcm_info(pcm, info) == 0 && snd_pcm_info_get_card(info) >= 0 &&
        snd_card_get_name(snd_pcm_info_get_card(info), &name) == 0 && name) {
        const std::unique_ptr<char, void (*)(void*)> owned{name, &std::free};
        return owned.get();
    }
    return snd_pcm_name(pcm);
}

} // namespace

AlsaCapture::AlsaCapture(AudioLog log)
    : m_log{std::move(log)} {}

AlsaCapture::~AlsaCapture() {
    close();
}

void AlsaCapture::fail(Failure failure, const std::string& why) {
    logInfo(m_log, why);
    if (m_pcm)
        snd_pcm_close(m_pcm);
    m_pcm = nullptr;
    m_status = Status::Failed;
    m_failure = failure;
}

void AlsaCapture::open(const PcmFormat& format) {
    close();
    routeAlsaErrors(m_log);
    int error = snd_pcm_open(&m_pcm, "default", SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
    if (error < 0) {
        m_pcm = nullptr;
        // Busy is another program's recording; anything else (no such
        // device, a card without an input) leaves nothing to record from.
        fail(error == -EBUSY || error == -EAGAIN ? Failure::Refused : Failure::NoSource,
             std::string("No ALSA capture device: ") + snd_strerror(error));
        return;
    }
    const snd_pcm_format_t sample =
        format.sample == PcmFormat::Sample::Float32 ? SND_PCM_FORMAT_FLOAT : SND_PCM_FORMAT_S16;
    if ((error = snd_pcm_set_params(m_pcm, sample, SND_PCM_ACCESS_RW_INTERLEAVED,
                                    unsigned(format.channels), unsigned(format.rate), 1,
                                    BufferUsec)) < 0 ||
        (error = snd_pcm_start(m_pcm)) < 0) {
        fail(Failure::Refused, std::string("The ALSA capture device takes no ") +
                                   std::to_string(format.rate) + " Hz, " +
                                   std::to_string(format.channels) +
                                   " channel recording: " + snd_strerror(error));
        return;
    }
    m_source = sourceName(m_pcm);
    m_fds.resize(std::size_t(std::max(0, snd_pcm_poll_descriptors_count(m_pcm))) + 1);
    m_status = Status::Ready;
    m_failure = Failure::None;
}

std::size_t AlsaCapture::read(void* frames, std::size_t count) {
    if (m_status != Status::Ready || count == 0)
        return 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const snd_pcm_sframes_t got = snd_pcm_readi(m_pcm, frames, snd_pcm_uframes_t(count));
        if (got >= 0)
            return std::size_t(got);
        if (got == -EAGAIN)
            return 0;
        // An overrun (the reader was late) or a suspend is recovered and the
        // recording goes on; anything else means the device is gone.
        if (const int result = snd_pcm_recover(m_pcm, int(got), 1);
            result < 0 || snd_pcm_start(m_pcm) < 0) {
            fail(Failure::Lost, std::string("The ALSA capture device failed: ") +
                                    snd_strerror(result < 0 ? result : int(got)));
            return 0;
        }
    }
    return 0;
}

void AlsaCapture::close() {
    if (m_pcm)
        snd_pcm_close(m_pcm);
    m_pcm = nullptr;
    m_status = Status::Closed;
    m_failure = Failure::None;
    m_source.clear();
}

void AlsaCapture::wait(int wakeFd, int timeoutMs) {
    m_fds.resize(std::max<std::size_t>(m_fds.size(), 1));
    int count = 0;
    if (m_status == Status::Ready)
        count =
            std::max(0, snd_pcm_poll_descriptors(m_pcm, m_fds.data(), unsigned(m_fds.size() - 1)));
    m_fds[std::size_t(count)] = {wakeFd, POLLIN, 0};
    // An error the device reports (an overrun) is met by the next read.
    if (::poll(m_fds.data(), nfds_t(count + 1), timeoutMs) > 0 && count > 0) {
        unsigned short events = 0;
        snd_pcm_poll_descriptors_revents(m_pcm, m_fds.data(), unsigned(count), &events);
    }
}

} // namespace announcer
