// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "enginemodule.h"
#include "engineoptions.h"
#include "isoundrecorder.h"
#include "mediaenginemodule.h"
#include "mediarouter.h"
#include "soundfileengine.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <thread>

class QObject;

namespace announcer {

class MediaEngineProxy;
class SpeechEngineProxy;

//! Brings the real engines to the window's proxies without holding up its
//! first paint: each engine module is loaded on a thread of its own (the
//! dynamic loader's work for libmpv's hundreds of libraries and for
//! espeak-ng). The speech modules of EngineOptions::speechModules load on
//! one thread, then the speech outputs' module, and the speech layer
//! (SpeechRouter) made over them there starts the engines before the speech
//! proxy gets it; it lives as long as the process, as the engines do.
//!
//! The media proxy gets a MediaRouter as soon as the sound file module is in
//! (its engine is made on the loading thread, where it connects to the sound
//! server, and then handed to the GUI thread). The full media engine's module
//! (libmpv) loads only when the router first needs it (a file the sound file
//! engine cannot play, the list of outputs), or right away where there is no
//! sound file engine (no module, neither a sound server nor an ALSA device,
//! an output that is not the sound server's), then once the speech module is
//! in, so that a preview asked for at once does not wait for libmpv; its
//! engine, a QObject of the GUI thread, is made there once its module is
//! in. A full engine module that
//! cannot be loaded makes the files that need it play nothing (a log line per
//! file); a speech module that cannot be loaded makes the speech proxy raise
//! its error box.
//!
//! Call order: Start() or StartAfterFirstPaint() once, on the GUI thread. The
//! proxies must outlive the loader; destroying the loader waits for the
//! loading threads and drops an engine that had not reached its proxy yet.
class EngineLoader : public QObject {
    Q_OBJECT
public:
    //! options: whether sound files go to the sound file engine, and the
    //! full media engine's settings, handed to its module as they are.
    EngineLoader(MediaEngineProxy& media, SpeechEngineProxy& speech, EngineOptions options = {},
                 QObject* parent = nullptr);
    ~EngineLoader() override;
    EngineLoader(const EngineLoader&) = delete;
    EngineLoader& operator=(const EngineLoader&) = delete;

    //! Starts loading the sound file and speech modules from folders now.
    void start(const QStringList& folders = EngineModule::searchPath());
    //! Starts loading once window has painted itself for the first time
    //! (right away when it already has).
    void startAfterFirstPaint(QObject* window,
                              const QStringList& folders = EngineModule::searchPath());

    //! The recorder of the recorder dialog, made by the sound file module
    //! (loaded now when it is not yet); nullptr, with error saying why, when
    //! the module cannot be had. On the GUI thread.
    [[nodiscard]] static std::unique_ptr<ISoundRecorder>
    makeSoundRecorder(QString& error, const QStringList& folders = EngineModule::searchPath());

    //! The router the media proxy got, or nullptr before.
    [[nodiscard]] MediaRouter* router() const { return m_router; }

Q_SIGNALS:
    //! The media proxy has its router (and the sound file engine or not).
    void mediaSettled();
    //! The full media engine has reached the router, or will not come.
    void fullMediaSettled();
    //! The speech proxy has its engine, or has failed (emitted on the
    //! loading thread's behalf, on the GUI thread).
    void speechSettled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadSound(const QStringList& folders);
    //! On the GUI thread: gives the media proxy its router.
    void attachRouter(std::unique_ptr<ISoundFileEngine> sound, const QString& error);
    //! Starts loading the full media engine's module (once), after the speech
    //! module when that is still loading.
    void startFullMedia();
    void startFullMediaNow();
    void loadMedia(const QStringList& folders);
    void loadSpeech(const QStringList& folders);
    //! On the GUI thread: makes the media engine from the loaded module.
    void makeMediaEngine(MediaEngineModule::Factory factory);
    //! The full media engine's proxy in the router (nullptr without router).
    [[nodiscard]] MediaEngineProxy* fullMedia() const;

    MediaEngineProxy& m_media;
    SpeechEngineProxy& m_speech;
    const EngineOptions m_options;
    EngineModule m_soundModule;
    EngineModule m_mediaModule;
    EngineModule m_speechOutputsModule;
    QStringList m_folders;
    QObject* m_window{nullptr};
    bool m_started{false};
    bool m_fullMediaStarted{false};
    //! The full engine was asked for while the speech module was loading.
    bool m_fullMediaWaiting{false};
    bool m_speechSettled{false};
    //! How long libmpv's load waits for the speech module's at most.
    static constexpr int SpeechFirstMs = 1000;
    QPointer<MediaRouter> m_router;
    //! The sound file engine made on its loading thread, until the router takes it.
    std::unique_ptr<ISoundFileEngine> m_soundEngine;
    std::thread m_soundThread;
    std::thread m_mediaThread;
    std::thread m_speechThread;
};

} // namespace announcer
