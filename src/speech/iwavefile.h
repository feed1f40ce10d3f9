// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ispeechsink.h"

#include <QString>

namespace announcer {

//! A wave file being written from an engine's samples, converted to the
//! file's format (rate, sample size, channels). It is written beside its
//! final name and takes that name only once complete, so an abandoned or
//! failed file never replaces the one that was there. Made by
//! ISpeechEngine::CreateWaveFile.
//!
//! Call order: the engine writes it as a sink while it is open (any thread);
//! Close once, from the stream that owns it. Further samples are dropped.
class IWaveFile : public ISpeechSink {
public:
    struct Format {
        int sampleRate{22050};
        int bitsPerSample{16}; //!< 8 (unsigned) or 16
        int channels{1};       //!< 1 or 2; mono speech goes to both
    };

    //! Completes the file and releases it. keep: the complete file takes its
    //! name; else, or when writing it failed, it is deleted. Returns the first
    //! failure as a message naming the file; empty when it was kept, or
    //! dropped on request.
    virtual QString Close(bool keep = true) = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
};

} // namespace announcer
