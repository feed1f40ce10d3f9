// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace announcer {

//! A sound device that plays 16-bit mono PCM, driven by the speech player's
//! thread. Call order: Open, then Write any number of times, then Drain or
//! Flush, then Close; then Open again.
class IPcmDevice {
public:
    virtual ~IPcmDevice() = default;

    //! Opens the device at sampleRate; false when there is none to open.
    virtual bool Open(int sampleRate) = 0;
    //! Hands samples to the device, waiting while its buffer is full, so
    //! writes proceed at the pace of playback. False when the device failed.
    virtual bool Write(std::span<const std::int16_t> samples) = 0;
    //! Waits until everything written has been heard.
    virtual void Drain() = 0;
    //! Drops what was written but not yet heard.
    virtual void Flush() = 0;
    virtual void Close() = 0;
    //! The output a later Open opens: a sound server's or ALSA's device name;
    //! empty for the system's default. May be called from any thread.
    virtual void SetDevice(const std::string& name) { (void)name; }
};

} // namespace announcer
