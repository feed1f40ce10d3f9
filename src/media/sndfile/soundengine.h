// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "soundfileengine.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sf_private_tag;

namespace announcer {

class ClipStream;

//! Plays sound files that libsndfile decodes (WAV in its codings, MP3, FLAC,
//! Ogg Vorbis, Opus) on a PulseAudio stream, or where no sound server answers
//! on an ALSA device, from a thread of its own: the light engine for the
//! clips that make up nearly all announcements, without the full media
//! engine's libraries in memory.
//!
//! The GUI thread keeps the state the player shows and hands the playback
//! thread what it wants (the file, playing or not, a position, the volume);
//! the playback thread decodes, writes to the server and reports back what
//! has been heard (the frames written less the server's latency) and the end
//! of the media, as queued calls. A report made before the playback thread
//! saw the latest request is dropped, so the state never steps back.
//!
//! Silence is immediate: a new media, Close, Pause and Stop flush what the
//! server holds instead of letting it drain, and a pause resumes from the
//! position actually heard. On the sound server the stream stays open from
//! one clip to the next while the rate, the channels and the output are the
//! same. An ALSA device is opened when a clip starts or resumes and closed
//! once it has ended, or is paused, stopped or closed: a device without a
//! mixer plays for one program at a time, and the machine's other programs
//! (games) keep their sound while no clip plays.
//!
//! Made on any thread (it connects to the server there, so that the first
//! clip finds the connection up; without a server it opens and closes the
//! ALSA device once, which reads ALSA's configuration), then moved to the
//! GUI thread before use.
class SoundEngine final : public ISoundFileEngine {
    Q_OBJECT
public:
    //! Connects to the sound server's default sink, or without a server
    //! looks for ALSA's default device; Available() tells whether either
    //! worked.
    SoundEngine();
    ~SoundEngine() override;

    //! True when the sound server answered at start, or the ALSA device was
    //! there.
    [[nodiscard]] bool Available() const noexcept { return m_available; }

    bool TryOpen(const QString& path) override;
    [[nodiscard]] bool PlaysOn(const QString& device) const override;

    void Open(const QString& path) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void Close() override;
    void Seek(double seconds) override;
    void SetVolume(int volume) override;
    void SetMute(bool mute) override;
    void SetAutoStart(bool autoStart) override;

    [[nodiscard]] State PlayState() const override { return m_state; }
    [[nodiscard]] QString Media() const override { return m_media; }
    [[nodiscard]] int Volume() const override { return m_volume; }
    [[nodiscard]] bool Mute() const override { return m_mute; }
    [[nodiscard]] bool AutoStart() const override { return m_autoStart; }
    [[nodiscard]] double Position() const override { return m_position; }
    [[nodiscard]] double Duration() const override { return m_duration; }
    void SetAudioDevice(const QString& name) override;
    [[nodiscard]] QString CurrentAudioDevice() const override { return m_device; }

private:
    using SndFile = std::unique_ptr<sf_private_tag, int (*)(sf_private_tag*)>;
    //! Where the clips play, chosen when the engine is made.
    enum class Output { None, Pulse, Alsa };

    //! What the GUI thread asks of the playback thread; guarded by m_lock.
    struct Request {
        std::uint64_t serial{0}; //!< counts the requests
        bool newFile{false};     //!< file replaces the media (null: closes it)
        SndFile file{nullptr, nullptr};
        int rate{0};
        int channels{0};
        bool playing{false};
        std::int64_t seekFrame{-1}; //!< where to go on, or -1
        std::string sink;
        bool quit{false};
    };

    //! Hands the request made to the playback thread.
    void request(const std::function<void(Request&)>& change);
    void run();
    [[nodiscard]] bool supports(int rate, int channels) const;
    //! A stream on the output: sink names the server's sink or the ALSA
    //! device (empty: the default).
    [[nodiscard]] std::unique_ptr<ClipStream> openStream(const std::string& sink, int rate,
                                                         int channels) const;
    //! On the GUI thread: the playback thread's report.
    void report(std::uint64_t serial, double position, bool ended, bool failed);
    void setState(State state);
    void setPosition(double seconds);
    void setDuration(double seconds);
    void applyGain();

    bool m_available{false};
    Output m_output{Output::None};
    std::unique_ptr<ClipStream> m_warmStream; //!< the stream opened at start, until run() takes it
    std::mutex m_lock;
    std::condition_variable m_wake;
    Request m_request;
    std::atomic<float> m_gain{1.0f};
    std::thread m_thread;

    // The GUI thread's state.
    std::uint64_t m_serial{0};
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
};

} // namespace announcer
