// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clipstream.h"

#include <memory>
#include <vector>

struct _snd_pcm;

namespace announcer {

//! A clip stream on an ALSA device, for machines without a sound server. A
//! hardware device without a mixer serves one program at a time, so the
//! engine opens the device for a clip and closes it once the clip is over:
//! the other programs of the machine get their sound back in between.
//!
//! Samples go to the device as floats, or as 16-bit integers when the device
//! takes no floats (a hardware device without the "plug" layer).
class AlsaClipStream final : public ClipStream {
public:
    //! The device that plays when none is named.
    static constexpr char DefaultDevice[] = "default";

    //! Opens the named device (empty: "default"); null when it cannot be
    //! opened (no such device, busy, or it takes neither this rate and
    //! channel count nor a conversion to them).
    [[nodiscard]] static std::unique_ptr<AlsaClipStream> Open(const std::string& device, int rate,
                                                              int channels);
    //! True when a stream can carry samples of this rate and channel count.
    [[nodiscard]] static bool Supports(int rate, int channels);
    //! True when the device exists: it opens (and is closed again at once),
    //! or another program holds it. Reads ALSA's configuration, so that the
    //! first clip does not wait for it.
    [[nodiscard]] static bool Probe(const std::string& device = DefaultDevice);
    //! Closes the device; what is left of a clip that has played to its end
    //! is heard first.
    ~AlsaClipStream() override;

    bool Write(std::span<const float> samples) override;
    void Flush() override;
    [[nodiscard]] std::uint64_t Latency() override;

private:
    AlsaClipStream(_snd_pcm* pcm, bool floats, std::string device, int rate, int channels);

    _snd_pcm* m_pcm;
    bool m_floats;
    std::vector<std::int16_t> m_converted;
};

} // namespace announcer
