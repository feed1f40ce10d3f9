#pragma once

#include "enginemodule.h"
#include "mediaenginemodule.h"

#include <QObject>
#include <QStringList>

#include <thread>

class QObject;

namespace announcer {

class MediaEngineProxy;
class SpeechEngineProxy;
struct MpvOptions;

//! Brings the real engines to the window's proxies without holding up its
//! first paint: each engine module is loaded on a thread of its own (the
//! dynamic loader's work for libmpv's hundreds of libraries and for
//! espeak-ng), the speech engine is started there too, and the media engine,
//! a QObject of the GUI thread, is made there once its module is in. A
//! module that cannot be loaded fails its proxy: the media proxy then plays
//! nothing (a log line per file), the speech proxy raises its error box.
//!
//! Call order: Start() or StartAfterFirstPaint() once, on the GUI thread. The
//! proxies must outlive the loader; destroying the loader waits for the
//! loading threads and drops an engine that had not reached its proxy yet.
class EngineLoader : public QObject {
    Q_OBJECT
public:
    //! mediaOptions: handed to the media engine (nullptr: the program's own
    //! defaults); must outlive the load.
    EngineLoader(MediaEngineProxy& media, SpeechEngineProxy& speech,
                 const MpvOptions* mediaOptions = nullptr, QObject* parent = nullptr);
    ~EngineLoader() override;
    EngineLoader(const EngineLoader&) = delete;
    EngineLoader& operator=(const EngineLoader&) = delete;

    //! Starts loading both modules from folders now.
    void Start(const QStringList& folders = EngineModule::SearchPath());
    //! Starts loading once window has painted itself for the first time
    //! (right away when it already has).
    void StartAfterFirstPaint(QObject* window,
                              const QStringList& folders = EngineModule::SearchPath());

Q_SIGNALS:
    //! The media proxy has its engine, or has failed.
    void mediaSettled();
    //! The speech proxy has its engine, or has failed (emitted on the
    //! loading thread's behalf, on the GUI thread).
    void speechSettled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadMedia(const QStringList& folders);
    void loadSpeech(const QStringList& folders);
    //! On the GUI thread: makes the media engine from the loaded module.
    void makeMediaEngine(MediaEngineModule::Factory factory);

    MediaEngineProxy& m_media;
    SpeechEngineProxy& m_speech;
    const MpvOptions* m_mediaOptions;
    EngineModule m_mediaModule;
    EngineModule m_speechModule;
    QStringList m_folders;
    QObject* m_window{nullptr};
    bool m_started{false};
    std::thread m_mediaThread;
    std::thread m_speechThread;
};

} // namespace announcer
