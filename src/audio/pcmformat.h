// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace announcer {

//! The samples of a PCM stream: interleaved frames of `channels` samples,
//! each a 32-bit float (full scale ±1) or a signed 16-bit integer, in the
//! machine's byte order.
struct PcmFormat {
    enum class Sample { Float32, Int16 };

    Sample sample{Sample::Float32};
    int rate{0};
    int channels{0};

    //! More channels than any sound file or device carries.
    static constexpr int MaxChannels = 32;
    static constexpr int MaxRate = 768'000;

    [[nodiscard]] std::size_t sampleBytes() const noexcept {
        return sample == Sample::Float32 ? sizeof(float) : sizeof(std::int16_t);
    }
    [[nodiscard]] std::size_t frameBytes() const noexcept {
        return sampleBytes() * std::size_t(channels);
    }
    [[nodiscard]] bool valid() const noexcept {
        return rate > 0 && rate <= MaxRate && channels > 0 && channels <= MaxChannels;
    }
    //! Frames in usec microseconds, rounded down.
    [[nodiscard]] std::int64_t frames(std::uint64_t usec) const noexcept {
        return std::int64_t(usec * std::uint64_t(rate) / 1'000'000);
    }
    //! Microseconds that frames last.
    [[nodiscard]] std::uint64_t usec(std::int64_t frames) const noexcept {
        return frames <= 0 ? 0 : std::uint64_t(frames) * 1'000'000 / std::uint64_t(rate);
    }
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

} // namespace announcer
