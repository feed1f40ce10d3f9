// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audiolog.h"
#include "pcmformat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace announcer {

class PcmOutput;
class PcmSource;

//! Plays tracks (PCM sources) on the system's sound output from a thread of
//! its own: the one place where samples meet a sound server or a device.
//!
//! - Output: the sound server's sink named by setOutput(), else its default;
//!   where no server runs, ALSA's device of that name, else ALSA's default.
//!   The output is chosen afresh whenever a track starts and none is open
//!   (none answered before, or the last one failed), so a sound server that
//!   comes up after the program is used once it answers. A server that does
//!   not answer is given PulseOutput::ConnectTimeoutMs.
//! - Queue: tracks play one after the other; a track of another format than
//!   the stream's waits until what is before it has been heard, and the
//!   stream is opened again in its format. replace() drops everything first,
//!   and what was written of it is flushed: silence at once.
//! - Idle: once everything written has been heard, or while paused, the
//!   stream is held corked on a sound server (which then sees no running
//!   stream) and closed on an ALSA device (which serves one program at a
//!   time). Nothing wakes the thread while it is idle.
//! - Faults: writes never block. A device that takes no samples and plays
//!   none for StallMs, or a sound server that leaves a question unanswered
//!   that long, has stalled: the track goes on to no output (see
//!   onNoOutput), the output is closed and chosen again for the next track. An output lost
//!   while a track plays (the server restarted) is opened again once, and
//!   the track plays on from where it was.
//! - No output: with Options::playsOnWithoutOutput a track that finds no
//!   output plays on into nothing at the pace of real time (its progress and
//!   end come as they would have); otherwise it is dropped at once.
//!
//! Every call is made from any thread and returns at once. A track's
//! callbacks run on the player's thread, never after the player is gone.
class PcmPlayer {
public:
    enum class Outcome { Heard, Dropped };

    //! One track: its source, and what the player tells of it.
    struct Track {
        std::shared_ptr<PcmSource> source;
        //! Where the source starts (seeked there first); < 0: where it is.
        std::int64_t startFrame{-1};
        //! The frame of the source being heard, about every ProgressMs while
        //! it plays, and where it was heard up to when paused.
        std::function<void(std::int64_t frame)> onProgress;
        //! The track plays to no output from here on (why: for the log).
        //! Once per track.
        std::function<void(const std::string& why)> onNoOutput;
        //! The track has been heard to its end (frame: its last frame), or
        //! was dropped (frame: how far it was heard). Last of its calls; the
        //! player lets go of the source.
        std::function<void(Outcome outcome, std::int64_t frame)> onFinished;
    };

    struct Options {
        //! What the sound server shows for the stream.
        std::string streamName{"Media"};
        //! How much the output holds ahead of what is heard.
        std::uint64_t bufferUsec{150'000};
        //! What playback starts with; the end of what there is to play is
        //! followed by this much silence, so that even a shorter track is
        //! heard, and its end.
        std::uint64_t prebufferUsec{20'000};
        bool playsOnWithoutOutput{true};
        AudioLog log;
        //! The output to play on in place of the system's (tests).
        std::shared_ptr<PcmOutput> output;
    };

    //! A device that neither takes nor plays samples this long, or a server
    //! that answers nothing this long, has stalled.
    static constexpr int StallMs = 1000;
    static constexpr int ProgressMs = 100;
    //! How often a cancellable source is looked at while it plays.
    static constexpr int CancelPollMs = 5;
    //! The longest the destructor waits for the thread.
    static constexpr int ShutdownWaitMs = 1000;

    explicit PcmPlayer(Options options);
    //! Stops at once (what is not heard is dropped, every track finishes as
    //! dropped); waits for the thread ShutdownWaitMs at most.
    ~PcmPlayer();
    PcmPlayer(const PcmPlayer&) = delete;
    PcmPlayer& operator=(const PcmPlayer&) = delete;

    //! Drops every track and plays this one, or holds it paused.
    void replace(Track track, bool paused);
    //! Plays track after those queued.
    void enqueue(Track track);
    //! Pause flushes what is not heard of the track playing and keeps its
    //! place: it goes on from the frame heard (its source must seek).
    void setPaused(bool paused);
    //! Drops every track: silence at once.
    void dropAll();
    //! The output (an OutputName) tracks play on from the next that starts.
    void setOutput(const std::string& name);
    //! Opens a stream of this format ahead of the first track and holds it
    //! idle, where a sound server answers; elsewhere reads the ALSA device's
    //! configuration (opening it and letting it go), so that the first
    //! track waits for neither.
    void prepare(const PcmFormat& format);
    //! A source has more frames (it gave none before).
    void wake();

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
};

} // namespace announcer
