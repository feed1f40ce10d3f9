// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ipcmdevice.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace announcer {

//! A sound device without sound: it takes samples at the pace of playback,
//! `speed` times real time, and counts them, so tests see what would have
//! been heard and when, on a machine without a sound card.
class PacedPcmDevice final : public IPcmDevice {
public:
    explicit PacedPcmDevice(double speed = 1.0)
        : m_speed{speed} {}

    bool Open(int sampleRate) override {
        m_rate = sampleRate;
        return true;
    }
    bool Write(std::span<const std::int16_t> samples) override {
        std::this_thread::sleep_for(
            std::chrono::duration<double>(double(samples.size()) / m_rate / m_speed));
        written += static_cast<long long>(samples.size());
        return true;
    }
    void Drain() override {}
    void Flush() override { ++flushes; }
    void Close() override {}

    //! Samples heard so far.
    std::atomic<long long> written{0};
    std::atomic<int> flushes{0};

private:
    double m_speed;
    int m_rate{22050};
};

} // namespace announcer
