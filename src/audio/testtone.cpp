// SPDX-License-Identifier: GPL-3.0-or-later
#include "testtone.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace announcer {

namespace {

// Computes a fixed sequence of faded sine tones on demand: read() fills the buffer from sample(),
// which depends on the frame number alone, so seek() only has to move m_frame.
struct Tone {
    double from;      // seconds
    double to;        // seconds
    double frequency; // Hz
};
constexpr Tone Tones[] = {{0.0, 0.16, 880.0}, {0.22, 0.50, 660.0}};
constexpr double Level = 0.3;
constexpr double FadeSeconds = 0.01;

float sample(std::int64_t frame) {
    const double t = double(frame) / TestTone::Rate;
    for (const Tone& tone : Tones) {
        if (t < tone.from || t >= tone.to)
            continue;
        // Ramps linearly over 480 frames at both ends of a tone to avoid clicks: 0.005 s in, the
        // factor is 0.5.
        const double fade =
            std::min({1.0, (t - tone.from) / FadeSeconds, (tone.to - t) / FadeSeconds});
        return float(Level * fade *
                     std::sin(2 * std::numbers::pi * tone.frequency * (t - tone.from)));
    }
    // Silence between the tones, from 0.16 to 0.22 s.
    return 0.0f;
}

} // namespace

std::int64_t TestTone::length() {
    // The last tone's end sets the length, so Tones must stay in time order: 0.50 s gives 24000
    // frames.
    return std::int64_t(std::size(Tones) ? Tones[std::size(Tones) - 1].to * Rate : 0);
}

PcmSource::Read TestTone::read(void* buffer, std::size_t frames) {
    const auto count =
        std::size_t(std::clamp<std::int64_t>(length() - m_frame, 0, std::int64_t(frames)));
    auto* out = static_cast<float*>(buffer);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = sample(m_frame + std::int64_t(i));
    m_frame += std::int64_t(count);
    return {count, count == 0};
}

bool TestTone::seek(std::int64_t frame) {
    // The end itself is allowed; the next read then gives no frames.
    if (frame < 0 || frame > length())
        return false;
    m_frame = frame;
    return true;
}

} // namespace announcer
