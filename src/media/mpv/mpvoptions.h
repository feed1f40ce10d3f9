// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace announcer {

//! How an MpvEngine is set up. The program uses the defaults; tests choose an
//! audio output that writes to a file or plays nowhere. Nothing comes from the
//! environment or from mpv's own configuration files.
struct MpvOptions {
    //! mpv's "ao": empty for the machine's sound system (MpvAudioOutput::Pick),
    //! "pcm" to write the sound to pcmFile, "null" to play in real time into
    //! nothing.
    QString audioOutput;
    //! "ao-pcm-file" for audioOutput "pcm".
    QString pcmFile;
    //! "ao-pcm-append": keep everything written when the audio output restarts
    //! (between files). The file is then raw samples without a wave header,
    //! since a header would be written again at every restart.
    bool pcmAppend{false};
    //! mpv's "vo": empty to draw through the engine's video widget (falling
    //! back to decoding into nothing while no widget is ready), "null" for no
    //! video output and no widget at all.
    QString videoOutput;
    //! At start, open the audio output and go once through opening a media
    //! (a moment of silence that the engine does not report), so that the
    //! first file the staff play is heard without that set-up. Off for tests
    //! that read back everything the audio output was given.
    bool warmUp{true};
    //! How long a video's drawing outlives the need for it: once the video
    //! no longer plays and is off the screen, this many milliseconds later
    //! the render context is freed and the video track set aside (its decoder
    //! and mpv's video output go), until the video is played or shown again.
    int videoReleaseMs{5000};
    //! Further mpv options, set in order after the ones above.
    QList<std::pair<QString, QString>> extra;
};

} // namespace announcer
