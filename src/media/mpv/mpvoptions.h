// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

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

    friend bool operator==(const MpvOptions&, const MpvOptions&) = default;

    //! The options as the engine module takes them (EngineOptions::media),
    //! each field under its own name, extra as a list of [name, value].
    [[nodiscard]] QVariantMap toMap() const {
        QVariantList pairs;
        for (const auto& [name, value] : extra)
            pairs.append(QStringList{name, value});
        return {{u"audioOutput"_qs, audioOutput},
                {u"pcmFile"_qs, pcmFile},
                {u"pcmAppend"_qs, pcmAppend},
                {u"videoOutput"_qs, videoOutput},
                {u"warmUp"_qs, warmUp},
                {u"videoReleaseMs"_qs, videoReleaseMs},
                {u"extra"_qs, pairs}};
    }
    //! The options a map of toMap() gives; what it leaves out keeps its
    //! default, and what it holds that is not ours is passed over.
    [[nodiscard]] static MpvOptions fromMap(const QVariantMap& map) {
        MpvOptions o;
        o.audioOutput = map.value(u"audioOutput"_qs, o.audioOutput).toString();
        o.pcmFile = map.value(u"pcmFile"_qs, o.pcmFile).toString();
        o.pcmAppend = map.value(u"pcmAppend"_qs, o.pcmAppend).toBool();
        o.videoOutput = map.value(u"videoOutput"_qs, o.videoOutput).toString();
        o.warmUp = map.value(u"warmUp"_qs, o.warmUp).toBool();
        o.videoReleaseMs = map.value(u"videoReleaseMs"_qs, o.videoReleaseMs).toInt();
        for (const QVariant& pair : map.value(u"extra"_qs).toList()) {
            if (const QStringList parts = pair.toStringList(); parts.size() == 2)
                o.extra.append({parts[0], parts[1]});
        }
        return o;
    }
};

} // namespace announcer
