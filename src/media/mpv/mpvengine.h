// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mediaengine.h"
#include "mpvoptions.h"

#include <QByteArray>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

class QTimer;

struct mpv_handle;
struct mpv_event;
struct mpv_event_property;

namespace announcer {

class MpvVideoWidget;

//! IMediaEngine over libmpv. The mpv core runs its own threads; its wakeup
//! callback only queues DrainEvents() onto the GUI thread, where events and
//! observed properties become this object's state and signals.
//!
//! Mapping of the player's operations onto mpv:
//!   Open  = "loadfile <path> replace" with "pause" held on until mpv starts
//!           the new file, then set to !autoStart (so nothing of the media
//!           it replaces can sound in between);
//!   Close = "pause" at once, and "stop" (the core goes idle and releases
//!           the file) once control is back in the event loop, unless an Open
//!           came first: then "loadfile replace" does the release, and the
//!           audio output stays open from one media to the next;
//!   Stop  = "pause" on and a seek to 0: the media stays open at its start;
//!   a media that played to its end stays open ("keep-open"), so Play()
//!   from Ended starts it again from the beginning.
//! A call that mpv rejects throws EMediaError with mpv's error text. A file
//! that mpv cannot open or decode ends on its own and the engine goes back
//! to Closed; nothing is reported. A media with sound that mpv plays on its
//! null audio output (its own output failed, or the machine has none) is
//! reported with noSoundOutput, unless the null output was asked for.
//!
//! Video: the engine's one video widget draws while a media with video plays
//! or is on screen. Once neither holds (the video ended, paused or stopped
//! and its tab left; a media without video opened) for
//! MpvOptions::videoReleaseMs, the widget's render context is freed and, for
//! an open media, its video track is set aside ("vid" no): mpv's decoder and
//! video output end, with their threads and memory, while the media stays
//! open with its position. Playing or showing it again takes the track back.
//!
//! At start (MpvOptions::warmUp) the engine plays a moment of silence from
//! memory, twice, without reporting it: the audio output is then open and
//! mpv's way from a file to its first sample has been walked, so the first
//! clip of the day is heard as soon as any later one. (mpv zeroes a 10 MiB
//! probe buffer per file; the C library maps fresh pages for it until it has
//! seen that size twice, and on some machines those page faults cost tens of
//! milliseconds.)
class MpvEngine : public IMediaEngine {
    Q_OBJECT
public:
    //! Throws EMediaError when libmpv cannot be created or an option is refused.
    //! Valid only after the QApplication exists (it owns the numeric locale).
    explicit MpvEngine(const MpvOptions& options = {}, QObject* parent = nullptr);
    ~MpvEngine() override;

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
    [[nodiscard]] bool hasVideo() const override { return m_hasVideo; }
    //! The outputs mpv lists, the system's default first.
    [[nodiscard]] QList<AudioDevice> audioDevices() const;
    //! mpv's list, at the next turn of the event loop.
    void listAudioDevices() override;
    void setAudioDevice(const QString& name) override;
    [[nodiscard]] QString currentAudioDevice() const override;

    //! An MpvVideoWidget when the video output draws through the render API
    //! (MpvOptions::videoOutput empty); nullptr otherwise.
    QWidget* createVideoWidget(QWidget* parent) override;

    //! The underlying handle, for reading mpv properties in tests and tools.
    [[nodiscard]] mpv_handle* handle() const { return m_mpv.get(); }

private:
    using HandlePtr = std::unique_ptr<mpv_handle, void (*)(mpv_handle*)>;

    //! A property the engine observes: its name and mpv format, whether it
    //! describes the open media (a change counts only once mpv reports on the
    //! media opened last), and how a change is taken over.
    struct ObservedProperty {
        const char* name;
        int format; //!< an mpv_format
        bool perMedia;
        void (*apply)(MpvEngine& engine, const mpv_event_property& change);
    };
    //! Every observed property, in one table; a property's reply id is its
    //! index plus one.
    [[nodiscard]] static std::span<const ObservedProperty> observedProperties();

    static void wakeup(void* context);
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void handleProperty(std::uint64_t id, const mpv_event_property& change);
    void setOption(const QString& name, const QString& value);
    //! "loadfile <url> replace"; the playlist entry id mpv gives it, or -1.
    std::int64_t loadFile(const QByteArray& url);
    void loadWarmUp();
    void finishClose();
    void setFlag(const char* name, bool value);
    void seekTo(double seconds);
    //! True once mpv has begun the entry opened last (the one before is gone).
    [[nodiscard]] bool started() const;
    void startFile();
    void resetMedia();
    //! Takes over a value and signals it when it changed.
    void storeVolume(int volume);
    void storeMute(bool mute);
    void setPosition(double seconds);
    void setDuration(double seconds);
    void setHasVideo(bool hasVideo);
    //! Says noSoundOutput once the open media plays with sound to mpv's null
    //! audio output.
    void checkSoundOutput();
    void updateState();
    void OnRenderContextReady();
    void OnRenderContextReleased();
    void setVideoOutput(const char* vo);
    //! True while a media with video plays (or opens) or is on screen.
    [[nodiscard]] bool videoWanted() const;
    //! Gives the widget its render context while the video is wanted, else
    //! has ReleaseVideo() run after the delay.
    void updateVideo();
    //! Sets the open media's video track aside and frees the render context.
    void releaseVideo();
    //! Takes the set-aside video track back: track is the one to select
    //! ("auto" for whatever the next media brings).
    void restoreVideoTrack(QByteArray track);

    HandlePtr m_mpv;
    std::atomic_bool m_wakeupQueued{false};
    bool m_draining{false};
    bool m_drainAgain{false};
    bool m_renderApi{false};
    bool m_closePending{false};
    //! Warm-up rounds still to load, and the entry of the one loaded last.
    static constexpr int WarmUpRounds = 2;
    int m_warmUpsLeft{0};
    std::int64_t m_warmUpEntry{-1};
    QPointer<MpvVideoWidget> m_videoWidget;
    bool m_videoShown{false}; //!< the widget is on screen
    //! Runs ReleaseVideo() once the video has not been wanted for a while.
    QTimer* m_videoRelease{nullptr};
    //! The video track set aside ("vid" before it was set to "no"), empty
    //! while none is.
    QByteArray m_parkedTrack;

    // The media opened last and the playlist entry mpv gave it; events that
    // belong to an older entry are ignored.
    QString m_media;
    std::int64_t m_entry{-1};
    std::int64_t m_eventEntry{-1};
    bool m_ready{false}; //!< the entry has started playback at least once
    bool m_paused{false};
    bool m_eof{false};
    bool m_stopped{false};
    bool m_hasVideo{false};
    bool m_hasAudio{false};
    bool m_noOutputTold{false};
    //! The audio output mpv plays on ("pulse", "alsa", "null"...), empty when none.
    QByteArray m_currentAo;
    //! The null audio output was asked for: playing there is no failure.
    bool m_nullAsked{false};
    //! The output asked for last (SetAudioDevice).
    QString m_requestedDevice{QString::fromUtf16(DefaultAudioDevice)};
    double m_position{0};
    double m_duration{0};
    int m_volume{100};
    bool m_mute{false};
    bool m_autoStart{true};
    State m_state{State::Closed};
};

} // namespace announcer
