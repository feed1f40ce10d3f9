// SPDX-License-Identifier: GPL-3.0-or-later
#include "mediaengineproxy.h"

#include "exception.h"
#include "medialog.h"

namespace announcer {

MediaEngineProxy::~MediaEngineProxy() {
    if (m_engine)
        disconnect(m_engine.get(), nullptr, this, nullptr);
}

void MediaEngineProxy::Attach(std::unique_ptr<IMediaEngine> engine) {
    if (m_engine || m_failed || !engine)
        return;
    m_engine = std::move(engine);
    IMediaEngine* e = m_engine.get();
    connect(e, &IMediaEngine::noSoundOutput, this, &IMediaEngine::noSoundOutput);
    connect(e, &IMediaEngine::audioDevicesListed, this, &IMediaEngine::audioDevicesListed);
    connect(e, &IMediaEngine::testSoundFinished, this, &IMediaEngine::testSoundFinished);

    const std::vector<Call> pending = std::exchange(m_pending, {});
    m_opened.clear();
    for (const Call& call : pending) {
        try {
            call(*e);
        } catch (const Exception& error) {
            qCInfo(lcMedia).noquote()
                << "A call made before the media engine was ready failed:" << error.message();
        }
    }
    // What the engine's state went through as it made the calls kept is
    // what this proxy reported already (a clip replaced meanwhile did not
    // play again): its state signals are passed on from now, the state it
    // came to first.
    connect(e, &IMediaEngine::stateChanged, this, &IMediaEngine::stateChanged);
    connect(e, &IMediaEngine::mediaChanged, this, &IMediaEngine::mediaChanged);
    connect(e, &IMediaEngine::positionChanged, this, &IMediaEngine::positionChanged);
    connect(e, &IMediaEngine::durationChanged, this, &IMediaEngine::durationChanged);
    connect(e, &IMediaEngine::volumeChanged, this, &IMediaEngine::volumeChanged);
    connect(e, &IMediaEngine::muteChanged, this, &IMediaEngine::muteChanged);
    connect(e, &IMediaEngine::videoChanged, this, &IMediaEngine::videoChanged);
    // The engine's own state from now on; the view follows it.
    Q_EMIT mediaChanged(e->Media());
    Q_EMIT durationChanged(e->Duration());
    Q_EMIT positionChanged(e->Position());
    Q_EMIT volumeChanged(e->Volume());
    Q_EMIT muteChanged(e->Mute());
    Q_EMIT videoChanged(e->HasVideo());
    Q_EMIT stateChanged(e->PlayState());
    Q_EMIT settled();
}

void MediaEngineProxy::Fail(const QString& reason) {
    if (m_engine || m_failed)
        return;
    m_failed = true;
    qCInfo(lcMedia).noquote() << "No media engine:" << reason;
    for (const QString& path : std::as_const(m_opened))
        qCInfo(lcMedia).noquote() << "Not played:" << path << "- there is no media engine";
    const bool listAsked = m_listAsked;
    m_pending.clear();
    showClosed();
    if (listAsked)
        Q_EMIT audioDevicesListed({}, {});
    Q_EMIT settled();
}

void MediaEngineProxy::forward(Call call) {
    if (m_engine)
        call(*m_engine);
    else if (!m_failed)
        m_pending.push_back(std::move(call));
}

void MediaEngineProxy::control(Call call, State shown) {
    forward(std::move(call));
    if (!m_engine && !m_media.isEmpty() && !m_failed)
        setState(shown);
}

void MediaEngineProxy::showClosed() {
    m_opened.clear();
    if (!m_media.isEmpty()) {
        m_media.clear();
        Q_EMIT mediaChanged(m_media);
    }
    setState(State::Closed);
}

void MediaEngineProxy::setState(State state) {
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void MediaEngineProxy::Open(const QString& path) {
    if (m_engine) {
        m_engine->Open(path);
        return;
    }
    if (m_failed) {
        qCInfo(lcMedia).noquote() << "Not played:" << path << "- there is no media engine";
        return;
    }
    if (path.isEmpty())
        throw EMediaError(u"loadfile: no path"_qs);
    m_opened.append(path);
    forward([path](IMediaEngine& e) { e.Open(path); });
    m_media = path;
    Q_EMIT mediaChanged(m_media);
    setState(m_autoStart ? State::Opening : State::Paused);
}

void MediaEngineProxy::Play() {
    control([](IMediaEngine& e) { e.Play(); }, State::Opening);
}

void MediaEngineProxy::Pause() {
    control([](IMediaEngine& e) { e.Pause(); }, State::Paused);
}

void MediaEngineProxy::Stop() {
    control([](IMediaEngine& e) { e.Stop(); }, State::Stopped);
}

void MediaEngineProxy::Close() {
    forward([](IMediaEngine& e) { e.Close(); });
    if (!m_engine)
        showClosed();
}

void MediaEngineProxy::Seek(double seconds) {
    forward([seconds](IMediaEngine& e) { e.Seek(seconds); });
}

void MediaEngineProxy::SetVolume(int volume) {
    forward([volume](IMediaEngine& e) { e.SetVolume(volume); });
    if (!m_engine && m_volume != volume) {
        m_volume = volume;
        Q_EMIT volumeChanged(volume);
    }
}

void MediaEngineProxy::SetMute(bool mute) {
    forward([mute](IMediaEngine& e) { e.SetMute(mute); });
    if (!m_engine && m_mute != mute) {
        m_mute = mute;
        Q_EMIT muteChanged(mute);
    }
}

void MediaEngineProxy::SetAutoStart(bool autoStart) {
    forward([autoStart](IMediaEngine& e) { e.SetAutoStart(autoStart); });
    if (!m_engine)
        m_autoStart = autoStart;
}

IMediaEngine::State MediaEngineProxy::PlayState() const {
    return m_engine ? m_engine->PlayState() : m_state;
}

QString MediaEngineProxy::Media() const {
    return m_engine ? m_engine->Media() : m_media;
}

void MediaEngineProxy::ListAudioDevices() {
    if (m_failed) {
        Q_EMIT audioDevicesListed({}, {});
        return;
    }
    m_listAsked = !m_engine;
    forward([](IMediaEngine& e) { e.ListAudioDevices(); });
}

bool MediaEngineProxy::PlayTestSound(const QString& device) {
    return m_engine && m_engine->PlayTestSound(device);
}

void MediaEngineProxy::SetAudioDevice(const QString& name) {
    forward([name](IMediaEngine& e) { e.SetAudioDevice(name); });
    m_audioDevice = name;
}

QString MediaEngineProxy::CurrentAudioDevice() const {
    return m_engine ? m_engine->CurrentAudioDevice() : m_audioDevice;
}

int MediaEngineProxy::Volume() const {
    return m_engine ? m_engine->Volume() : m_volume;
}

bool MediaEngineProxy::Mute() const {
    return m_engine ? m_engine->Mute() : m_mute;
}

bool MediaEngineProxy::AutoStart() const {
    return m_engine ? m_engine->AutoStart() : m_autoStart;
}

double MediaEngineProxy::Position() const {
    return m_engine ? m_engine->Position() : 0.0;
}

double MediaEngineProxy::Duration() const {
    return m_engine ? m_engine->Duration() : 0.0;
}

bool MediaEngineProxy::HasVideo() const {
    return m_engine && m_engine->HasVideo();
}

QWidget* MediaEngineProxy::CreateVideoWidget(QWidget* parent) {
    return m_engine ? m_engine->CreateVideoWidget(parent) : nullptr;
}

} // namespace announcer
