// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "soundfileengine.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace announcer {

class PcmPlayer;
class SndFileSource;

//! Plays sound files that libsndfile decodes (WAV in its codings, MP3, FLAC,
//! Ogg Vorbis, Opus) through the sound output layer (PcmPlayer): on the sound
//! server, or where none answers on an ALSA device; the light engine for the
//! clips that make up nearly all announcements, without the full media
//! engine's libraries in memory.
//!
//! The GUI thread opens the file and keeps the state the player shows; the
//! player's thread decodes it and reports back what has been heard and the
//! end of the media, as queued calls. A report about a track that has been
//! replaced since (a new media, Stop, Seek) is dropped, so the state never
//! steps back.
//!
//! Silence is immediate: a new media, Close, Pause and Stop flush what the
//! output holds, and a pause resumes from the position actually heard.
//! While nothing plays the output is idle: the server's stream corked, an
//! ALSA device let go. A media that plays to no sound output (none answered,
//! or the output stalled) goes on as if heard, and noSoundOutput says so; the
//! output is chosen again for the next media.
//!
//! Made on any thread (the player opens its stream on its own thread, so
//! that the first clip finds it ready), then moved to the GUI thread before
//! use.
class SoundEngine final : public ISoundFileEngine {
    Q_OBJECT
public:
    SoundEngine();
    ~SoundEngine() override;

    bool tryOpen(const QString& path) override;
    //! Every output: the sound server's sinks and ALSA's devices are its
    //! own, and a name it does not know plays on the default.
    [[nodiscard]] bool playsOn(const QString& device) const override;

    void Open(const QString& path) override;
    void play() override;
    void pause() override;
    void stop() override;
    void Close() override;
    void seek(double seconds) override;
    void setVolume(int volume) override;
    void setMute(bool mute) override;
    void setAutoStart(bool autoStart) override;

    [[nodiscard]] State playState() const override { return m_state; }
    [[nodiscard]] QString media() const override { return m_media; }
    [[nodiscard]] int volume() const override { return m_volume; }
    [[nodiscard]] bool mute() const override { return m_mute; }
    [[nodiscard]] bool autoStart() const override { return m_autoStart; }
    [[nodiscard]] double position() const override { return m_position; }
    [[nodiscard]] double duration() const override { return m_duration; }
    //! The sound server's sinks, or ALSA's devices, asked for on a thread.
    void listAudioDevices() override;
    void setAudioDevice(const QString& name) override;
    [[nodiscard]] QString currentAudioDevice() const override { return m_device; }
    bool playTestSound(const QString& device) override;

private:
    //! Hands the player the open media as a new track from frame on.
    void startTrack(std::int64_t frame, bool paused);
    //! On the GUI thread: the player's word on track `serial`.
    void progress(std::uint64_t serial, double position, bool ended);
    void noOutput(std::uint64_t media, const QString& why);
    void setState(State state);
    void setPosition(double seconds);
    void setDuration(double seconds);
    void applyGain();
    void listed(const QList<AudioDevice>& devices, const QString& current);

    const std::shared_ptr<std::atomic<float>> m_gain{std::make_shared<std::atomic<float>>(1.0f)};
    std::shared_ptr<SndFileSource> m_source;
    std::uint64_t m_serial{0};      //!< counts the tracks handed to the player
    std::uint64_t m_mediaSerial{0}; //!< counts the media opened
    bool m_noOutputTold{false};
    int m_rate{0};
    bool m_seekable{false};
    QString m_media;
    QString m_device{QString::fromUtf16(DefaultAudioDevice)};
    State m_state{State::Closed};
    double m_position{0};
    double m_duration{0};
    int m_volume{100};
    bool m_mute{false};
    bool m_autoStart{true};
    std::thread m_lister;
    std::atomic<bool> m_listing{false};
    std::unique_ptr<PcmPlayer> m_tester; //!< plays test sounds, made at the first
    std::unique_ptr<PcmPlayer> m_player; //!< last: it goes first
};

} // namespace announcer
