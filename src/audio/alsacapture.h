// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audiolog.h"
#include "pcmcapture.h"

#include <string>
#include <vector>

#include <poll.h>

struct _snd_pcm;

namespace announcer {

//! A recording stream from ALSA's default capture device, for machines
//! without a sound server. Opened without waiting for a device another
//! program holds (that is a refusal at once), and read without blocking. A
//! machine with no capture device at all (no sound card, or one without an
//! input) has no source.
class AlsaCapture final : public PcmCapture {
public:
    explicit AlsaCapture(AudioLog log);
    ~AlsaCapture() override;

    void open(const PcmFormat& format) override;
    [[nodiscard]] Status status() override { return m_status; }
    [[nodiscard]] Failure failure() const override { return m_failure; }
    [[nodiscard]] std::string source() const override { return m_source; }
    std::size_t read(void* frames, std::size_t count) override;
    void close() override;
    void wait(int wakeFd, int timeoutMs) override;

private:
    void fail(Failure failure, const std::string& why);

    AudioLog m_log;
    _snd_pcm* m_pcm{nullptr};
    Status m_status{Status::Closed};
    Failure m_failure{Failure::None};
    std::string m_source;
    std::vector<pollfd> m_fds;
};

} // namespace announcer
