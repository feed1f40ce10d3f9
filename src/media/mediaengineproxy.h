// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mediaengine.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace announcer {

//! The media engine the window holds while the real one is still being
//! loaded (the engine module loads after the window is shown). Until then it
//! keeps the calls in order and reports the state they lead to (a media
//! opened with autoStart reads as Opening); once the engine arrives
//! (Attach) the calls are made on it in that order and every call after is
//! forwarded. A clip asked for before the engine is ready therefore plays as
//! soon as it is, and the caller never waits.
//!
//! When the engine cannot be had (Fail), the calls kept so far and every
//! later Open are dropped with a line in the media log: nothing plays and
//! nothing is shown, as for a file that cannot be played.
//!
//! Call order: any IMediaEngine call at any time; Attach or Fail once, on
//! the GUI thread.
class MediaEngineProxy final : public IMediaEngine {
    Q_OBJECT
public:
    using IMediaEngine::IMediaEngine;
    ~MediaEngineProxy() override;

    //! Takes the real engine over, makes the calls kept so far on it and
    //! forwards from now on. Its state signals while it makes them are not
    //! passed on: the state they lead to is, once, after. A call the engine
    //! refuses is logged, not thrown: its caller has long returned.
    void attach(std::unique_ptr<IMediaEngine> engine);
    //! No engine will come: drops the calls kept so far (with a log line).
    void fail(const QString& reason);

    //! True once an engine is attached.
    [[nodiscard]] bool ready() const noexcept { return m_engine != nullptr; }
    //! True once Fail was called.
    [[nodiscard]] bool failed() const noexcept { return m_failed; }

    void Open(const QString& path) override;
    void play() override;
    void pause() override;
    void stop() override;
    void Close() override;
    void seek(double seconds) override;
    void setVolume(int volume) override;
    void setMute(bool mute) override;
    void setAutoStart(bool autoStart) override;

    [[nodiscard]] State playState() const override;
    [[nodiscard]] QString media() const override;
    [[nodiscard]] int volume() const override;
    [[nodiscard]] bool mute() const override;
    [[nodiscard]] bool autoStart() const override;
    [[nodiscard]] double position() const override;
    [[nodiscard]] double duration() const override;
    [[nodiscard]] bool hasVideo() const override;
    //! Kept until the engine is ready, like every call; an empty list when
    //! no engine will come.
    void listAudioDevices() override;
    //! Kept until the engine is ready, like every call.
    void setAudioDevice(const QString& name) override;
    [[nodiscard]] QString currentAudioDevice() const override;
    //! False until the engine is ready.
    bool playTestSound(const QString& device) override;
    QWidget* createVideoWidget(QWidget* parent) override;

Q_SIGNALS:
    //! The engine was attached, or will not come (after Attach or Fail).
    void settled();

private:
    using Call = std::function<void(IMediaEngine&)>;
    //! Forwards call, or keeps it until the engine arrives.
    void forward(Call call);
    //! Forwards a play, pause or stop; until the engine arrives, a clip asked
    //! for shows as shown.
    void control(Call call, State shown);
    //! No clip and the player closed, until the engine arrives or for good.
    void showClosed();
    void setState(State state);

    std::unique_ptr<IMediaEngine> m_engine;
    std::vector<Call> m_pending;
    QString m_audioDevice{QString::fromUtf16(DefaultAudioDevice)};
    //! The media opened while no engine was there, for the log if none comes.
    QStringList m_opened;
    bool m_failed{false};
    bool m_listAsked{false}; //!< a list of outputs is kept for the engine

    // What the calls kept so far lead to, reported until the engine arrives.
    State m_state{State::Closed};
    QString m_media;
    int m_volume{100};
    bool m_mute{false};
    bool m_autoStart{true};
};

} // namespace announcer
