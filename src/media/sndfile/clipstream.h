// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace announcer {

//! A playback stream of float samples, any channel count, for clips. Unlike
//! the speech stream it carries the file's own channels and rate and reports
//! its latency, which is what tells how far playback has been heard.
//!
//! Buffering: playback starts once the first 20 ms are written, and the
//! output holds up to 150 ms ahead, so a writer woken late on a loaded
//! machine is not heard as a gap. Pause and a new clip flush what the output
//! holds, so the buffer never delays silence; a volume change is heard after
//! what is already buffered.
class ClipStream {
public:
    //! What playback starts with: a clip ends with this much silence so that
    //! even a clip shorter than it is heard.
    static constexpr std::uint64_t PrebufferUsec = 20'000;
    //! How much the output holds ahead of what is heard.
    static constexpr std::uint64_t TargetUsec = 150'000;

    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;
    virtual ~ClipStream() = default;

    //! Hands interleaved samples to the output, waiting while its buffer is
    //! full. False when the output failed (it is gone).
    virtual bool Write(std::span<const float> samples) = 0;
    //! Drops what was written but not yet played.
    virtual void Flush() = 0;
    //! How long until what was written last is heard, in microseconds.
    [[nodiscard]] virtual std::uint64_t Latency() = 0;

    [[nodiscard]] int Rate() const noexcept { return m_rate; }
    [[nodiscard]] int Channels() const noexcept { return m_channels; }
    //! The output asked for when the stream was opened (empty: the default).
    [[nodiscard]] const std::string& Sink() const noexcept { return m_sink; }

protected:
    ClipStream(std::string sink, int rate, int channels)
        : m_sink{std::move(sink)}
        , m_rate{rate}
        , m_channels{channels} {}

private:
    std::string m_sink;
    int m_rate;
    int m_channels;
};

} // namespace announcer
