// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mediaengine.h"
#include "mediaengineproxy.h"

#include <functional>
#include <memory>

namespace announcer {

class ISoundFileEngine;

//! The media engine the window plays through: a light engine for the sound
//! files that make up nearly all announcements, and the full media engine
//! (libmpv) for everything else, loaded the first time it is needed.
//!
//! Open() gives the file to the sound file engine when that plays it on the
//! chosen output, else to the full engine, which is asked for then (its
//! proxy keeps the calls until it arrives). Only one of the two ever holds a
//! media: opening on one closes the other. The state and the signals are
//! those of the engine holding the media; volume, mute, autoStart and the
//! output go to both. Video comes from the full engine. The list of outputs
//! and the test sound come from the sound file engine, without loading the
//! full one; where there is no sound file engine, from the full engine once
//! it is in (the list then comes when it has loaded).
//!
//! Call order: LoadFullEngine is called at most once, on the GUI thread, and
//! whoever it asks attaches the engine to (or fails) FullEngine().
class MediaRouter final : public IMediaEngine {
    Q_OBJECT
public:
    //! sound: the sound file engine, or nullptr where there is none (every
    //! file then goes to the full engine). loadFullEngine: starts loading the
    //! full engine into FullEngine().
    MediaRouter(std::unique_ptr<ISoundFileEngine> sound, std::function<void()> loadFullEngine,
                QObject* parent = nullptr);
    ~MediaRouter() override;

    //! The full engine's place; an engine attached here is used from then on.
    [[nodiscard]] MediaEngineProxy& fullEngine() noexcept { return m_full; }
    //! The sound file engine, or nullptr.
    [[nodiscard]] ISoundFileEngine* soundEngine() const noexcept { return m_sound.get(); }
    //! True once the full engine was asked for.
    [[nodiscard]] bool fullEngineRequested() const noexcept { return m_fullRequested; }
    //! Asks for the full engine now (once; later calls do nothing).
    void requestFullEngine();
    //! Replaces the loader of the full engine (nullptr: it will not come).
    void setFullEngineLoader(std::function<void()> load);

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
    [[nodiscard]] int volume() const override { return m_volume; }
    [[nodiscard]] bool mute() const override { return m_mute; }
    [[nodiscard]] bool autoStart() const override { return m_autoStart; }
    [[nodiscard]] double position() const override;
    [[nodiscard]] double duration() const override;
    [[nodiscard]] bool hasVideo() const override;
    void listAudioDevices() override;
    void setAudioDevice(const QString& name) override;
    [[nodiscard]] QString currentAudioDevice() const override { return m_device; }
    bool playTestSound(const QString& device) override;
    QWidget* createVideoWidget(QWidget* parent) override;

private:
    //! Forwards engine's state signals while it holds the media, and its
    //! answers about outputs.
    void follow(IMediaEngine& engine);

    std::unique_ptr<ISoundFileEngine> m_sound;
    MediaEngineProxy m_full;
    std::function<void()> m_loadFull;
    bool m_fullRequested{false};
    IMediaEngine* m_current{nullptr}; //!< the engine holding (or last holding) the media
    QString m_device{QString::fromUtf16(DefaultAudioDevice)};
    int m_volume{100};
    bool m_mute{false};
    bool m_autoStart{true};
};

} // namespace announcer
