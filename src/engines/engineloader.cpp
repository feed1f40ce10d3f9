#include "engineloader.h"

#include "mediaengine.h"
#include "mediaengineproxy.h"
#include "speechenginemodule.h"
#include "speechengineproxy.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace announcer {

EngineLoader::EngineLoader(MediaEngineProxy& media, SpeechEngineProxy& speech,
                           const MpvOptions* mediaOptions, QObject* parent)
    : QObject(parent)
    , m_media{media}
    , m_speech{speech}
    , m_mediaOptions{mediaOptions}
    , m_mediaModule{QString::fromUtf16(MediaEngineModule::FileName)}
    , m_speechModule{QString::fromUtf16(SpeechEngineModule::FileName)} {}

EngineLoader::~EngineLoader() {
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_mediaThread.joinable())
        m_mediaThread.join();
    if (m_speechThread.joinable())
        m_speechThread.join();
}

void EngineLoader::Start(const QStringList& folders) {
    if (m_started)
        return;
    m_started = true;
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window = nullptr;
    }
    m_mediaThread = std::thread([this, folders] { loadMedia(folders); });
    m_speechThread = std::thread([this, folders] { loadSpeech(folders); });
}

void EngineLoader::StartAfterFirstPaint(QObject* window, const QStringList& folders) {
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
        QTimer::singleShot(0, this, [this] { Start(m_folders); });
    }
    return QObject::eventFilter(watched, event);
}

void EngineLoader::loadMedia(const QStringList& folders) {
    MediaEngineModule::Factory factory = nullptr;
    QString error;
    if (m_mediaModule.Load(folders))
        factory = reinterpret_cast<MediaEngineModule::Factory>(
            m_mediaModule.Symbol(MediaEngineModule::FactoryName));
    if (!factory)
        error = m_mediaModule.Error();
    QMetaObject::invokeMethod(
        this,
        [this, factory, error] {
            if (factory) {
                makeMediaEngine(factory);
            } else {
                m_media.Fail(error);
                Q_EMIT mediaSettled();
            }
        },
        Qt::QueuedConnection);
}

void EngineLoader::makeMediaEngine(MediaEngineModule::Factory factory) {
    QString error;
    std::unique_ptr<IMediaEngine> engine{factory(m_mediaOptions, &error)};
    if (engine)
        m_media.Attach(std::move(engine));
    else
        m_media.Fail(error);
    Q_EMIT mediaSettled();
}

void EngineLoader::loadSpeech(const QStringList& folders) {
    SpeechEngineModule::Factory factory = nullptr;
    if (m_speechModule.Load(folders))
        factory = reinterpret_cast<SpeechEngineModule::Factory>(
            m_speechModule.Symbol(SpeechEngineModule::FactoryName));
    if (ISpeechEngine* engine = factory ? factory() : nullptr)
        m_speech.Attach(*engine);
    else
        // Shown in the box of 试听 and 保存, so in the window's language;
        // the loader's own reason stays as the system gave it.
        m_speech.Fail(QStringLiteral("无法加载语音合成引擎（%1）。").arg(m_speechModule.Error()));
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT speechSettled(); }, Qt::QueuedConnection);
}

} // namespace announcer
