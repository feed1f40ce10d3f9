// SPDX-License-Identifier: GPL-3.0-or-later
#include "engineloader.h"

#include "mediaengine.h"
#include "mediaengineproxy.h"
#include "medialog.h"
#include "mediarouter.h"
#include "soundenginemodule.h"
#include "soundfileengine.h"
#include "speechenginemodule.h"
#include "speechengineproxy.h"
#include "speechlog.h"
#include "speechoutputsmodule.h"
#include "speechrouter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>
#include <mutex>
#include <vector>

namespace announcer {

EngineLoader::EngineLoader(MediaEngineProxy& media, SpeechEngineProxy& speech,
                           EngineOptions options, QObject* parent)
    : QObject(parent)
    , m_media{media}
    , m_speech{speech}
    , m_options{std::move(options)}
    , m_soundModule{QString::fromUtf16(SoundEngineModule::FileName)}
    , m_mediaModule{QString::fromUtf16(MediaEngineModule::FileName)}
    , m_speechOutputsModule{QString::fromUtf16(SpeechOutputsModule::FileName)} {}

EngineLoader::~EngineLoader() {
    if (m_window)
        m_window->removeEventFilter(this);
    // A file that needs the full engine from now on plays nothing.
    if (m_router)
        m_router->setFullEngineLoader(nullptr);
    if (m_soundThread.joinable())
        m_soundThread.join();
    if (m_mediaThread.joinable())
        m_mediaThread.join();
    if (m_speechThread.joinable())
        m_speechThread.join();
}

void EngineLoader::start(const QStringList& folders) {
    if (m_started)
        return;
    m_started = true;
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window = nullptr;
    }
    m_folders = folders;
#ifdef Q_OS_WIN
    // The sound file engine plays on PulseAudio; on Windows mpv plays all.
    const bool soundFiles = false;
#else
    const bool soundFiles = m_options.soundFiles;
#endif
    if (soundFiles)
        m_soundThread = std::thread([this, folders] { loadSound(folders); });
    else
        QMetaObject::invokeMethod(
            this,
            [this] { attachRouter(nullptr, u"every file is left to the full media engine"_qs); },
            Qt::QueuedConnection);
    m_speechThread = std::thread([this, folders] { loadSpeech(folders); });
}

void EngineLoader::startAfterFirstPaint(QObject* window, const QStringList& folders) {
    if (m_started || m_window)
        return;
    m_folders = folders;
    m_window = window;
    window->installEventFilter(this);
}

bool EngineLoader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Paint) {
        m_window->removeEventFilter(this);
        // After this paint has reached the screen, not during it.
        QTimer::singleShot(0, this, [this] { start(m_folders); });
    }
    return QObject::eventFilter(watched, event);
}

void EngineLoader::loadSound(const QStringList& folders) {
    const auto factory = m_soundModule.loadEntry<SoundEngineModule::Factory>(
        SoundEngineModule::FactoryName, folders);
    QString error = factory ? QString() : m_soundModule.error();
    // Made here: it connects to the sound server, which the GUI thread
    // should not wait for.
    if (ISoundFileEngine* engine = factory ? factory(&error) : nullptr) {
        engine->moveToThread(thread());
        m_soundEngine.reset(engine);
    }
    QMetaObject::invokeMethod(
        this, [this, error] { attachRouter(std::move(m_soundEngine), error); },
        Qt::QueuedConnection);
}

std::unique_ptr<ISoundRecorder> EngineLoader::makeSoundRecorder(QString& error,
                                                                const QStringList& folders) {
    // The same library as the sound file engine's: loaded once per process.
    EngineModule module{QString::fromUtf16(SoundEngineModule::FileName)};
    const auto factory = module.loadEntry<SoundEngineModule::RecorderFactory>(
        SoundEngineModule::RecorderFactoryName, folders);
    error = factory ? QString() : module.error();
    std::unique_ptr<ISoundRecorder> recorder{factory ? factory(&error) : nullptr};
    if (!recorder)
        qCInfo(lcMedia).noquote() << "No sound recorder:" << error;
    return recorder;
}

void EngineLoader::attachRouter(std::unique_ptr<ISoundFileEngine> sound, const QString& error) {
    const bool withSound = sound != nullptr;
    auto router = std::make_unique<MediaRouter>(std::move(sound), [this] { startFullMedia(); });
    m_router = router.get();
    if (!withSound) {
        // Every file goes to the full engine: it loads now, as it would for
        // the first of them.
        qCInfo(lcMedia).noquote() << "No sound file engine:" << error;
        m_router->requestFullEngine();
    }
    m_media.attach(std::move(router));
    Q_EMIT mediaSettled();
}

void EngineLoader::startFullMedia() {
    if (m_fullMediaStarted)
        return;
    // While the speech module is still loading (right after the first paint,
    // where there is no sound file engine), libmpv's two hundred libraries
    // would hold the dynamic loader and the disk, and a preview asked for
    // meanwhile would wait for them: they follow once speech is in, or after
    // SpeechFirstMs at the latest.
    if (!m_speechSettled && m_speechThread.joinable()) {
        if (!m_fullMediaWaiting) {
            m_fullMediaWaiting = true;
            QTimer::singleShot(SpeechFirstMs, this, [this] { startFullMediaNow(); });
        }
        return;
    }
    startFullMediaNow();
}

void EngineLoader::startFullMediaNow() {
    if (m_fullMediaStarted)
        return;
    m_fullMediaStarted = true;
    m_mediaThread = std::thread([this, folders = m_folders] { loadMedia(folders); });
}

MediaEngineProxy* EngineLoader::fullMedia() const {
    return m_router ? &m_router->fullEngine() : nullptr;
}

void EngineLoader::loadMedia(const QStringList& folders) {
    const auto factory = m_mediaModule.loadEntry<MediaEngineModule::Factory>(
        MediaEngineModule::FactoryName, folders);
    const QString error = factory ? QString() : m_mediaModule.error();
    QMetaObject::invokeMethod(
        this,
        [this, factory, error] {
            if (factory) {
                makeMediaEngine(factory);
            } else {
                if (MediaEngineProxy* full = fullMedia())
                    full->fail(error);
                Q_EMIT fullMediaSettled();
            }
        },
        Qt::QueuedConnection);
}

void EngineLoader::makeMediaEngine(MediaEngineModule::Factory factory) {
    QString error;
    if (MediaEngineProxy* full = fullMedia()) {
        std::unique_ptr<IMediaEngine> engine{factory(m_options.media, &error)};
        if (engine)
            full->attach(std::move(engine));
        else
            full->fail(error);
    }
    Q_EMIT fullMediaSettled();
}

namespace {

//! The speech layers made, one per loader that got as far: each lives as
//! long as the process, as the engines it routes to do, so that no voice
//! outlives it.
std::vector<std::unique_ptr<SpeechRouter>>& speechRouters() {
    static std::vector<std::unique_ptr<SpeechRouter>> routers;
    return routers;
}
std::mutex g_routersMutex;

} // namespace

void EngineLoader::loadSpeech(const QStringList& folders) {
    // Each engine that loads joins; one that does not is left out (a line
    // in the log), and with none the first one's failure is the error.
    std::vector<ISpeechSynthesizer*> engines;
    QString error =
        m_options.speechModules.isEmpty()
            ? QCoreApplication::translate("announcer::EngineLoader", "没有语音合成引擎模块。")
            : QString();
    for (const QString& fileName : m_options.speechModules) {
        EngineModule module(fileName);
        const auto factory =
            module.loadEntry<SpeechEngineModule::Factory>(SpeechEngineModule::FactoryName, folders);
        if (ISpeechSynthesizer* engine = factory ? factory() : nullptr) {
            engines.push_back(engine);
            continue;
        }
        qCInfo(lcSpeech).noquote() << "Speech engine module left out:" << module.error();
        if (error.isEmpty())
            error = module.error();
    }
    SpeechOutputsModule::Factory outputs = nullptr;
    if (!engines.empty()) {
        outputs = m_speechOutputsModule.loadEntry<SpeechOutputsModule::Factory>(
            SpeechOutputsModule::FactoryName, folders);
        error = outputs ? QString() : m_speechOutputsModule.error();
    }
    if (error.isEmpty()) {
        // Without an owner: the outputs live as long as their module.
        auto router = std::make_unique<SpeechRouter>(
            std::move(engines), std::shared_ptr<ISpeechOutputs>(outputs(), [](ISpeechOutputs*) {}),
            m_options.speechEngine.toStdString());
        SpeechRouter& attached = *router;
        {
            std::lock_guard lock(g_routersMutex);
            speechRouters().push_back(std::move(router));
        }
        m_speech.attach(attached);
    } else {
        // Shown in the box of 试听 and 保存: which file, and what is wrong with it.
        error = QCoreApplication::translate("announcer::EngineLoader", "无法加载语音合成引擎。") +
                error;
        qCInfo(lcSpeech).noquote() << "No speech engine:" << error;
        m_speech.fail(error);
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_speechSettled = true;
            if (m_fullMediaWaiting)
                startFullMediaNow();
            Q_EMIT speechSettled();
        },
        Qt::QueuedConnection);
}

} // namespace announcer
