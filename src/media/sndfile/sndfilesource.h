// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pcmsource.h"

#include <atomic>
#include <memory>

struct sf_private_tag;

namespace announcer {

//! A sound file that libsndfile decodes, as float samples at its own rate
//! and channels, each scaled by a gain the engine may change while it plays.
class SndFileSource final : public PcmSource {
public:
    using Gain = std::shared_ptr<const std::atomic<float>>;

    //! Takes the file (opened with sf_open).
    SndFileSource(sf_private_tag* file, int rate, int channels, Gain gain);
    ~SndFileSource() override;

    [[nodiscard]] PcmFormat format() const override { return m_format; }
    Read read(void* buffer, std::size_t frames) override;
    bool seek(std::int64_t frame) override;

private:
    sf_private_tag* m_file;
    PcmFormat m_format;
    Gain m_gain;
};

} // namespace announcer
