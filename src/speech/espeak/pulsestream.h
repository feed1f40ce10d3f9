// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct pa_simple;

namespace announcer {

//! A playback stream of 16-bit mono PCM on a PulseAudio server (or PipeWire's
//! PulseAudio service), with buffering chosen for speech: playback starts
//! with the first few milliseconds written, and the server holds enough
//! ahead that a late wake-up of the writer or of the server under load is
//! not heard as a gap. Open, then Write any number of times, then Drain or
//! Flush; the stream ends with the object.
class PulseStream {
public:
    //! Connects to the sound server and opens a stream on sink (empty: the
    //! server's default); null when there is no server or no such sink.
    [[nodiscard]] static std::unique_ptr<PulseStream> Open(const std::string& sink, int sampleRate);
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    //! Hands samples to the server, waiting while its buffer is full. False
    //! when the connection failed.
    bool Write(std::span<const std::int16_t> samples);
    //! Waits until everything written has been played.
    void Drain();
    //! Drops what was written but not yet played.
    void Flush();

private:
    explicit PulseStream(pa_simple* stream);

    std::unique_ptr<pa_simple, void (*)(pa_simple*)> m_stream;
};

} // namespace announcer
