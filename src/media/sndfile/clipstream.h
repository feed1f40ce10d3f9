#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct pa_simple;

namespace announcer {

//! A playback stream of float samples, any channel count, on a PulseAudio
//! server (or PipeWire's PulseAudio service), for clips. Unlike the speech
//! stream it carries the file's own channels and rate and reports its
//! latency, which is what tells how far playback has been heard.
//!
//! Buffering: playback starts once the first 20 ms are written, and the
//! server holds up to 150 ms ahead, so a writer woken late on a loaded
//! machine is not heard as a gap. Pause and a new clip flush what the server
//! holds, so the buffer never delays silence; a volume change is heard after
//! what is already buffered.
class ClipStream {
public:
    //! What playback starts with: a clip ends with this much silence so that
    //! even a clip shorter than it is heard.
    static constexpr std::uint64_t PrebufferUsec = 20'000;

    //! Connects to the sound server and opens a stream on sink (empty: the
    //! server's default); null when there is no server or no such sink.
    [[nodiscard]] static std::unique_ptr<ClipStream> Open(const std::string& sink, int rate,
                                                          int channels);
    //! True when a stream can carry samples of this rate and channel count.
    [[nodiscard]] static bool Supports(int rate, int channels);
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;
    ~ClipStream();

    //! Hands interleaved samples to the server, waiting while its buffer is
    //! full. False when the connection failed.
    bool Write(std::span<const float> samples);
    //! Drops what was written but not yet played.
    void Flush();
    //! How long until what was written last is heard, in microseconds.
    [[nodiscard]] std::uint64_t Latency();

    [[nodiscard]] int Rate() const noexcept { return m_rate; }
    [[nodiscard]] int Channels() const noexcept { return m_channels; }
    [[nodiscard]] const std::string& Sink() const noexcept { return m_sink; }

private:
    ClipStream(pa_simple* stream, std::string sink, int rate, int channels);

    pa_simple* m_stream;
    std::string m_sink;
    int m_rate;
    int m_channels;
};

} // namespace announcer
