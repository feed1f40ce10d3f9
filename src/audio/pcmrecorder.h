// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audiolog.h"
#include "pcmcapture.h"
#include "pcmformat.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace announcer {

//! Records from the system's default input on a thread of its own: the
//! sound server's default source, or where no server runs ALSA's default
//! capture device. A sound server that answers and has no source is not
//! passed by for ALSA (whose default would lead to the same server, or to a
//! device the server holds).
//!
//! Call order: start(), then stop() (or another start(), or the
//! destructor). The callbacks run on the recorder's thread, never after
//! stop() has returned.
class PcmRecorder {
public:
    struct Callbacks {
        //! Samples flow from source (for people: the server's description
        //! of it, or the sound card's name).
        std::function<void(const std::string& source)> onStarted;
        //! count frames of the format asked for, as they were captured.
        std::function<void(const void* frames, std::size_t count)> onFrames;
        //! The recording could not begin (no input, a server that does not
        //! answer, a busy device) or the input went away (Lost). Last call.
        std::function<void(PcmCapture::Failure failure)> onFailed;
    };

    struct Options {
        //! What the sound server shows for the stream.
        std::string streamName{"Recording"};
        AudioLog log;
        //! Inputs tried in order in place of the system's (tests).
        std::vector<std::shared_ptr<PcmCapture>> captures;
    };

    explicit PcmRecorder(Options options);
    ~PcmRecorder();
    PcmRecorder(const PcmRecorder&) = delete;
    PcmRecorder& operator=(const PcmRecorder&) = delete;

    //! Starts recording in format (ending a recording under way first).
    void start(const PcmFormat& format, Callbacks callbacks);
    //! Ends the recording; returns once the thread is done with it.
    void stop();

private:
    void run(PcmFormat format, const Callbacks& callbacks);
    //! Opens the first input of inputs that answers; nullptr (with failure
    //! set) when none does or stop() came first.
    PcmCapture* openInput(const std::vector<PcmCapture*>& inputs, const PcmFormat& format,
                          PcmCapture::Failure& failure);

    const Options m_options;
    int m_wakeFd;
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

} // namespace announcer
