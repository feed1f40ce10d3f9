// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pcmsource.h"

namespace announcer {

//! The sound that tries an output: two short tones, high then low, at a
//! moderate level, half a second in all.
class TestTone final : public PcmSource {
public:
    static constexpr int Rate = 48'000;

    [[nodiscard]] PcmFormat format() const override {
        return {PcmFormat::Sample::Float32, Rate, 1};
    }
    Read read(void* buffer, std::size_t frames) override;
    bool seek(std::int64_t frame) override;
    //! Its length in frames.
    [[nodiscard]] static std::int64_t length();

private:
    std::int64_t m_frame{0};
};

} // namespace announcer
