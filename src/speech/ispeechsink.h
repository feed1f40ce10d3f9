// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace announcer {

class SpeechJob;

//! Where utterances' samples go: a wave file or an audio output. The speech
//! engine calls Begin, Write and End from its worker thread only, in the
//! order Begin, Write..., End, one utterance after the other.
class ISpeechSink {
public:
    virtual ~ISpeechSink() = default;

    //! An utterance starts; samples come as 16-bit mono at sampleRate. Once
    //! job is cancelled, a sink that still holds samples of it drops them.
    virtual void begin(int sampleRate, std::shared_ptr<const SpeechJob> job) = 0;
    virtual void write(std::span<const std::int16_t> samples) = 0;
    //! The utterance is complete (or was cancelled). delivered (may be
    //! empty: a part of an utterance that goes on) runs, on any thread, once
    //! its last sample has gone where the sink sends it: at once for a file,
    //! once it has been heard (or dropped) for an audio output.
    virtual void end(std::function<void()> delivered) = 0;

    //! True for a sink that plays in real time: the engine renders ahead of it
    //! only so far (see Backlog), and lets other sinks' utterances render
    //! meanwhile. A file takes samples as fast as they come.
    [[nodiscard]] virtual bool isRealTime() const { return false; }
    //! Seconds of audio written but not yet played (real-time sinks).
    [[nodiscard]] virtual double backlog() const { return 0; }
};

} // namespace announcer
