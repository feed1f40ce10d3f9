// SPDX-License-Identifier: GPL-3.0-or-later
#include "sndfilesource.h"

#include <sndfile.h>

#include <algorithm>

namespace announcer {

// Decodes an open sound file block by block into interleaved floats, scaling each block by the
// shared gain; it owns the file handle and closes it when destroyed.
SndFileSource::SndFileSource(sf_private_tag* file, int rate, int channels, Gain gain)
    : m_file{file}
    , m_format{PcmFormat::Sample::Float32, rate, channels}
    , m_gain{std::move(gain)} {}

SndFileSource::~SndFileSource() {
    sf_close(m_file);
}

PcmSource::Read SndFileSource::read(void* buffer, std::size_t frames) {
    auto* samples = static_cast<float*>(buffer);
    const sf_count_t read = sf_readf_float(m_file, samples, sf_count_t(frames));
    // A decoding error ends the source just as the end of the file does.
    if (read <= 0)
        return {0, true};
    // Loaded once per block, so a change of volume applies from the next read on.
    const float gain = *m_gain;
    if (gain != 1.0f)
        std::for_each_n(samples, std::size_t(read) * std::size_t(m_format.channels),
                        [gain](float& s) { s *= gain; });
    return {std::size_t(read), false};
}

bool SndFileSource::seek(std::int64_t frame) {
    return sf_seek(m_file, frame, SEEK_SET) >= 0;
}

} // namespace announcer
