// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

namespace announcer {

//! A media engine: what TWindowsMediaPlayer drives. The real one is libmpv
//! (MpvEngine); widget tests use a fake. Every call is made on the GUI thread;
//! state changes come back as signals on the GUI thread.
//!
//! Call order: Open() before Play()/Pause()/Stop()/Seek() have an effect
//! (without an open media they do nothing); Close() releases the media;
//! SetVolume()/SetMute()/SetAutoStart() are valid at any time.
class IMediaEngine : public QObject {
    Q_OBJECT
public:
    //! Closed: no media. Opening: a media was opened and is not playing yet.
    //! Stopped: paused at the start by Stop(). Ended: played to its end and
    //! still open.
    enum class State { Closed, Opening, Playing, Paused, Stopped, Ended };
    Q_ENUM(State)

    using QObject::QObject;
    ~IMediaEngine() override = default;

    //! Opens the media at path (replacing what was open); it starts when
    //! autoStart is on. A file that cannot be decoded fails silently: the
    //! engine goes back to Closed.
    //! Throws EMediaError when the engine refuses the call.
    virtual void Open(const QString& path) = 0;
    //! Starts or resumes; from Ended it starts again at the beginning.
    virtual void play() = 0;
    virtual void pause() = 0;
    //! Stops and rewinds to the start; the media stays open.
    virtual void stop() = 0;
    //! Stops and releases the media.
    virtual void Close() = 0;
    virtual void seek(double seconds) = 0;
    virtual void setVolume(int volume) = 0; //!< 0 to 100
    virtual void setMute(bool mute) = 0;
    virtual void setAutoStart(bool autoStart) = 0;

    [[nodiscard]] virtual State playState() const = 0;
    [[nodiscard]] virtual QString media() const = 0; //!< path of the open media, or empty
    [[nodiscard]] virtual int volume() const = 0;
    [[nodiscard]] virtual bool mute() const = 0;
    [[nodiscard]] virtual bool autoStart() const = 0;
    [[nodiscard]] virtual double position() const = 0; //!< seconds
    [[nodiscard]] virtual double duration() const = 0; //!< seconds, 0 when unknown
    //! True while the open media shows pictures (video or cover art).
    [[nodiscard]] virtual bool hasVideo() const { return false; }

    //! A sound output the engine can play on: the engine's name for it and a
    //! description for people.
    struct AudioDevice {
        QString name;
        QString description;
        friend bool operator==(const AudioDevice&, const AudioDevice&) = default;
    };
    //! The name of the system's default output.
    static constexpr char16_t DefaultAudioDevice[] = u"auto";
    //! Asks for the outputs the engine can play on; audioDevicesListed brings
    //! them, at once or later (the engine may ask the sound system on a
    //! thread of its own). Never waits. An engine that lists none answers
    //! with an empty list.
    virtual void listAudioDevices() { Q_EMIT audioDevicesListed({}, {}); }
    //! Plays on the named output from the next media on (the current one may
    //! move at once). A name the engine does not list falls back to the
    //! system's default, so a device unplugged since never leaves it mute.
    virtual void setAudioDevice(const QString& name) { Q_UNUSED(name); }
    //! The output chosen, DefaultAudioDevice until one is set.
    [[nodiscard]] virtual QString currentAudioDevice() const {
        return QString::fromUtf16(DefaultAudioDevice);
    }
    //! Plays a short test sound on the named output, beside whatever plays;
    //! testSoundFinished says when it is over. False when the engine has no
    //! test sound.
    virtual bool playTestSound(const QString& device) {
        Q_UNUSED(device);
        return false;
    }

    //! A widget that shows the engine's video, owned by parent, or nullptr
    //! when this engine cannot show video here (an output that draws
    //! nowhere). Called at most once per engine.
    virtual QWidget* createVideoWidget(QWidget* parent) {
        Q_UNUSED(parent);
        return nullptr;
    }

Q_SIGNALS:
    void stateChanged(IMediaEngine::State state);
    void mediaChanged(const QString& path);
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void volumeChanged(int volume);
    void muteChanged(bool mute);
    void videoChanged(bool hasVideo);
    //! The open media (path) plays to no sound output: none took it when it
    //! started, or the output stopped taking samples while it played. Sent
    //! once per media; the engine's state goes on as for a media played.
    void noSoundOutput(const QString& path);
    //! The outputs ListAudioDevices asked for, the system's default first
    //! (empty where the engine lists none), and the one of them that the
    //! output chosen (CurrentAudioDevice) plays on: its own name, the present
    //! name of a device named the way an older version named it, or empty
    //! when the output chosen is not there (the default plays).
    void audioDevicesListed(const QList<IMediaEngine::AudioDevice>& devices,
                            const QString& current);
    //! The test sound on device is over; played is false when no output took it.
    void testSoundFinished(const QString& device, bool played);
};

} // namespace announcer
