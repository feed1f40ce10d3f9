#pragma once

#include <QObject>
#include <QString>

//! A media engine: what TWindowsMediaPlayer drives. The real one is libmpv
//! (MpvEngine); widget tests use a fake. Every call is made on the GUI thread;
//! state changes come back as signals on the GUI thread.
//!
//! Call order: Open() before Play()/Pause()/Seek() have an effect; Close()
//! releases the media; SetVolume()/SetMute() are valid at any time.
class IMediaEngine : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Playing, Paused, Stopped, Ended };
    Q_ENUM(State)

    using QObject::QObject;
    ~IMediaEngine() override = default;

    //! Opens the media at path (replacing what was open); it starts when
    //! autoStart is on. A file that cannot be decoded fails silently.
    //! Throws EMediaError when the engine refuses the call.
    virtual void Open(const QString& path) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    //! Stops and rewinds to the start; the media stays open.
    virtual void Stop() = 0;
    //! Stops and releases the media.
    virtual void Close() = 0;
    virtual void Seek(double seconds) = 0;
    virtual void SetVolume(int volume) = 0; //!< 0 to 100
    virtual void SetMute(bool mute) = 0;
    virtual void SetAutoStart(bool autoStart) = 0;

    [[nodiscard]] virtual State PlayState() const = 0;
    [[nodiscard]] virtual QString Media() const = 0; //!< path of the open media, or empty
    [[nodiscard]] virtual int Volume() const = 0;
    [[nodiscard]] virtual bool Mute() const = 0;
    [[nodiscard]] virtual bool AutoStart() const = 0;
    [[nodiscard]] virtual double Position() const = 0; //!< seconds
    [[nodiscard]] virtual double Duration() const = 0; //!< seconds, 0 when unknown

Q_SIGNALS:
    void stateChanged(IMediaEngine::State state);
    void mediaChanged(const QString& path);
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void volumeChanged(int volume);
    void muteChanged(bool mute);
    void videoChanged(bool hasVideo);
};
