// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pcmformat.h"

#include <cstddef>
#include <cstdint>

namespace announcer {

//! Where a PcmPlayer takes the samples of one track from: a decoder, or a
//! queue that another thread fills. Called on the player's thread only, from
//! the moment the track is handed to the player until it is finished.
class PcmSource {
public:
    //! What a read gave.
    struct Read {
        std::size_t frames{0}; //!< frames written to the buffer
        bool end{false};       //!< the track has no more frames
    };

    PcmSource() = default;
    PcmSource(const PcmSource&) = delete;
    PcmSource& operator=(const PcmSource&) = delete;
    virtual ~PcmSource() = default;

    //! The format every read gives; fixed for the track.
    [[nodiscard]] virtual PcmFormat format() const = 0;
    //! Reads up to `frames` frames into `buffer` (room for that many frames
    //! of format()). No frames and no end: none yet, the player waits until
    //! it is woken (PcmPlayer::wake) and asks again.
    virtual Read read(void* buffer, std::size_t frames) = 0;
    //! Goes to a frame from the start; false when the source cannot.
    virtual bool seek(std::int64_t frame) {
        (void)frame;
        return false;
    }
    //! True once the track is to be dropped unheard (a cancel seen by the
    //! source itself): the player flushes what it wrote of it. The player
    //! looks at least every PcmPlayer::CancelPollMs while such a source plays.
    [[nodiscard]] virtual bool cancelled() const { return false; }
    //! True for a source that can be cancelled on its own (see cancelled()).
    [[nodiscard]] virtual bool cancellable() const { return false; }
};

} // namespace announcer
