// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pcmoutput.h"

#include <vector>

#include <poll.h>

struct _snd_pcm;

namespace announcer {

//! A stream on an ALSA device, for machines without a sound server. Opened
//! without waiting for a device another program holds (that is a refusal at
//! once), and written without blocking. Float samples go to the device as
//! floats, or as 16-bit integers when it takes no floats (a hardware device
//! without the "plug" layer). A hardware device without a mixer serves one
//! program at a time: a PcmPlayer closes the stream while idle, so that the
//! machine's other programs get their sound back in between.
class AlsaOutput final : public PcmOutput {
public:
    //! The device that plays when none is named.
    static constexpr char DefaultDevice[] = "default";

    AlsaOutput(std::uint64_t bufferUsec, std::uint64_t prebufferUsec, AudioLog log);
    ~AlsaOutput() override;

    //! True when the device exists: it opens (and is closed again at once),
    //! or another program holds it. Reads ALSA's configuration, so that the
    //! first sound does not wait for it.
    [[nodiscard]] static bool probe(const std::string& device, const AudioLog& log);

    void open(const PcmFormat& format, const std::string& device) override;
    [[nodiscard]] Status status() override { return m_status; }
    [[nodiscard]] Failure failure() const override { return m_failure; }
    [[nodiscard]] std::size_t writable() override;
    std::size_t write(const void* frames, std::size_t count) override;
    void flush() override;
    std::size_t rewind(std::size_t frames) override;
    void start() override;
    [[nodiscard]] std::uint64_t latency() override;
    void setIdle(bool idle) override;
    [[nodiscard]] bool closesWhenIdle() const override { return true; }
    void close() override;
    void wait(int wakeFd, int timeoutMs, bool wantRoom) override;

private:
    bool configure();
    //! After an error of the device: recovered (an underrun, a suspend), or
    //! the stream is lost.
    bool recover(long error);

    std::uint64_t m_bufferUsec;
    std::uint64_t m_prebufferUsec;
    AudioLog m_log;
    _snd_pcm* m_pcm{nullptr};
    Status m_status{Status::Closed};
    Failure m_failure{Failure::None};
    PcmFormat m_format;
    bool m_convert{false}; //!< floats written as 16-bit samples
    std::vector<std::int16_t> m_converted;
    std::vector<pollfd> m_fds;
};

} // namespace announcer
