// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pcmformat.h"

#include <cstddef>
#include <string>

namespace announcer {

//! One recording stream from a sound input (a microphone), driven from one
//! thread (a PcmRecorder's). As PcmOutput, nothing here blocks: open()
//! starts the opening, status() tells how far it is, read() takes what has
//! been captured, and wait() is the one call that sleeps.
//!
//! Call order: open(), then status() until it is not Opening; while Ready,
//! read() and wait(); close() (or another open()) ends the stream.
class PcmCapture {
public:
    enum class Status { Closed, Opening, Ready, Failed };
    //! Why an opening failed, or the stream ended.
    enum class Failure {
        None,
        NoServer, //!< no sound server runs (or none is configured): try ALSA
        NoAnswer, //!< a sound server is there but did not answer in time
        NoSource, //!< there is no input to record from (only a sink's monitor, no device)
        Refused,  //!< the input is busy, or takes no stream of this format
        Lost,     //!< the input went away after it was opened
    };

    PcmCapture() = default;
    PcmCapture(const PcmCapture&) = delete;
    PcmCapture& operator=(const PcmCapture&) = delete;
    virtual ~PcmCapture() = default;

    //! Starts opening a stream of format on the default input.
    virtual void open(const PcmFormat& format) = 0;
    [[nodiscard]] virtual Status status() = 0;
    [[nodiscard]] virtual Failure failure() const = 0;
    //! The input recorded from, for people (a sound server's description of
    //! its source, an ALSA device's name); valid once Ready.
    [[nodiscard]] virtual std::string source() const = 0;
    //! Copies up to count frames of what has been captured into frames;
    //! returns how many. An input that failed gives none, and status() says
    //! Failed.
    virtual std::size_t read(void* frames, std::size_t count) = 0;
    virtual void close() = 0;
    //! Sleeps until the input has news (samples, a reply of the server),
    //! wakeFd is readable, or timeoutMs (-1: no limit) has passed.
    virtual void wait(int wakeFd, int timeoutMs) = 0;
};

} // namespace announcer
