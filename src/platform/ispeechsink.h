#pragma once

#include <cstdint>
#include <span>

//! Where one utterance's samples go: a wave file or the default audio output.
//! The speech engine calls it from its worker thread only, in the order
//! Begin, Write..., End, once per utterance.
class ISpeechSink {
public:
    virtual ~ISpeechSink() = default;

    //! An utterance starts; samples come as 16-bit mono at sampleRate.
    virtual void Begin(int sampleRate) = 0;
    virtual void Write(std::span<const std::int16_t> samples) = 0;
    //! The utterance is complete (or was cancelled).
    virtual void End() = 0;
};
