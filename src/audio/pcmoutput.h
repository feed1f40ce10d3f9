// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audiolog.h"
#include "pcmformat.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace announcer {

//! One playback stream on a sound output, driven from one thread (a
//! PcmPlayer's). Nothing here blocks: opening is started by open() and its
//! outcome read from status(); write() takes what fits; wait() is the one
//! call that sleeps, for a limited time, and wakes for the caller's own
//! file descriptor too.
//!
//! Call order: open(), then status() until it is not Opening; while Ready,
//! any of the others; close() (or another open()) ends the stream.
class PcmOutput {
public:
    enum class Status { Closed, Opening, Ready, Failed };
    //! Why an opening failed.
    enum class Failure {
        None,
        NoServer,   //!< no sound server runs (or none is configured): try another output
        NoAnswer,   //!< a sound server is there but did not answer in time
        NoSuchSink, //!< the output has no device of that name
        Refused,    //!< the device is busy, or takes no stream of this format
        Lost,       //!< the output went away after it was opened
    };

    PcmOutput() = default;
    PcmOutput(const PcmOutput&) = delete;
    PcmOutput& operator=(const PcmOutput&) = delete;
    virtual ~PcmOutput() = default;

    //! Starts opening a stream of format on device (empty: the output's
    //! default), held idle (see setIdle) until it is told to play.
    virtual void open(const PcmFormat& format, const std::string& device) = 0;
    [[nodiscard]] virtual Status status() = 0;
    [[nodiscard]] virtual Failure failure() const = 0;
    //! Frames that can be written now without waiting.
    [[nodiscard]] virtual std::size_t writable() = 0;
    //! Writes up to count frames of the stream's format; returns how many it
    //! took (the rest is for a later write). An output that failed takes
    //! none, and status() says Failed.
    virtual std::size_t write(const void* frames, std::size_t count) = 0;
    //! Drops what was written and is not yet heard.
    virtual void flush() = 0;
    //! Takes back up to frames of what was written last and is not yet
    //! heard (the closing silence, when more sound follows after all), so
    //! that the next write goes in its place; returns how many it took back.
    virtual std::size_t rewind(std::size_t frames) {
        (void)frames;
        return 0;
    }
    //! Plays what was written even when it is less than the prebuffer (the
    //! end of what there is to play).
    virtual void start() = 0;
    //! Microseconds until the last frame written is heard.
    [[nodiscard]] virtual std::uint64_t latency() = 0;
    //! Asks the output for a fresh figure behind latency() (a sound server
    //! is asked, which answers in the next waits).
    virtual void refreshLatency() {}
    //! True for an output that answers requests (a sound server): it has
    //! stalled when it leaves one unanswered, not when it plays nothing for
    //! a while (a sink may take seconds to start, a Bluetooth one does).
    [[nodiscard]] virtual bool answers() const { return false; }
    //! How long the oldest request of refreshLatency() has gone unanswered.
    [[nodiscard]] virtual std::chrono::milliseconds unanswered() const { return {}; }
    //! Idle: the stream plays nothing and holds the output no more than it
    //! must (a sound server's stream is corked, so the server sees no
    //! running stream). Not idle: it plays what is written.
    virtual void setIdle(bool idle) = 0;
    //! True when the stream is best closed while idle (a device that serves
    //! one program at a time), false when it may be held idle for the next
    //! sound (a sound server mixes it with the other programs').
    [[nodiscard]] virtual bool closesWhenIdle() const = 0;
    virtual void close() = 0;
    //! Sleeps until the output has news (room to write when wantRoom, a
    //! reply of the server), wakeFd is readable, or timeoutMs (-1: no limit)
    //! has passed.
    virtual void wait(int wakeFd, int timeoutMs, bool wantRoom) = 0;
};

} // namespace announcer
