// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clipstream.h"

#include <memory>

struct pa_simple;

namespace announcer {

//! A clip stream on a PulseAudio server (or PipeWire's PulseAudio service).
//! The server mixes it with the other programs' sound, so the stream may
//! stay open from one clip to the next.
class PulseClipStream final : public ClipStream {
public:
    //! Connects to the sound server and opens a stream on sink (empty: the
    //! server's default); null when there is no server or no such sink.
    [[nodiscard]] static std::unique_ptr<PulseClipStream> Open(const std::string& sink, int rate,
                                                               int channels);
    //! True when a stream can carry samples of this rate and channel count.
    [[nodiscard]] static bool Supports(int rate, int channels);
    ~PulseClipStream() override;

    bool Write(std::span<const float> samples) override;
    void Flush() override;
    [[nodiscard]] std::uint64_t Latency() override;

private:
    PulseClipStream(pa_simple* stream, std::string sink, int rate, int channels);

    pa_simple* m_stream;
};

} // namespace announcer
