// SPDX-License-Identifier: GPL-3.0-or-later
#include "mediarouter.h"

#include "soundfileengine.h"

namespace announcer {

MediaRouter::MediaRouter(std::unique_ptr<ISoundFileEngine> sound,
                         std::function<void()> loadFullEngine, QObject* parent)
    : IMediaEngine(parent)
    , m_sound{std::move(sound)}
    , m_loadFull{std::move(loadFullEngine)} {
    if (m_sound)
        follow(*m_sound);
    follow(m_full);
}

MediaRouter::~MediaRouter() {
    // The engines go with the router; none of their last signals reach it.
    if (m_sound)
        disconnect(m_sound.get(), nullptr, this, nullptr);
    disconnect(&m_full, nullptr, this, nullptr);
}

void MediaRouter::follow(IMediaEngine& engine) {
    IMediaEngine* e = &engine;
    connect(e, &IMediaEngine::stateChanged, this, [this, e](State state) {
        if (m_current == e)
            Q_EMIT stateChanged(state);
    });
    connect(e, &IMediaEngine::mediaChanged, this, [this, e](const QString& path) {
        if (m_current == e)
            Q_EMIT mediaChanged(path);
    });
    connect(e, &IMediaEngine::positionChanged, this, [this, e](double seconds) {
        if (m_current == e)
            Q_EMIT positionChanged(seconds);
    });
    connect(e, &IMediaEngine::durationChanged, this, [this, e](double seconds) {
        if (m_current == e)
            Q_EMIT durationChanged(seconds);
    });
    connect(e, &IMediaEngine::videoChanged, this, [this, e](bool hasVideo) {
        if (m_current == e)
            Q_EMIT videoChanged(hasVideo);
    });
    connect(e, &IMediaEngine::noSoundOutput, this, [this, e](const QString& path) {
        if (m_current == e)
            Q_EMIT noSoundOutput(path);
    });
    connect(e, &IMediaEngine::audioDevicesListed, this, &IMediaEngine::audioDevicesListed);
    connect(e, &IMediaEngine::testSoundFinished, this, &IMediaEngine::testSoundFinished);
}

void MediaRouter::RequestFullEngine() {
    if (m_fullRequested)
        return;
    m_fullRequested = true;
    if (m_loadFull)
        m_loadFull();
    else
        m_full.Fail(u"the media engine module is not available"_qs);
}

void MediaRouter::SetFullEngineLoader(std::function<void()> load) {
    m_loadFull = std::move(load);
}

void MediaRouter::Open(const QString& path) {
    IMediaEngine* const previous = m_current;
    if (m_sound && m_sound->PlaysOn(m_device)) {
        // Its signals for the new media are the router's from the start.
        m_current = m_sound.get();
        if (m_sound->TryOpen(path)) {
            if (previous == &m_full)
                m_full.Close();
            return;
        }
        m_current = previous;
    }
    m_current = &m_full;
    if (previous == m_sound.get() && m_sound)
        m_sound->Close();
    RequestFullEngine();
    m_full.Open(path);
}

void MediaRouter::Play() {
    if (m_current)
        m_current->Play();
}

void MediaRouter::Pause() {
    if (m_current)
        m_current->Pause();
}

void MediaRouter::Stop() {
    if (m_current)
        m_current->Stop();
}

void MediaRouter::Close() {
    if (m_current)
        m_current->Close();
}

void MediaRouter::Seek(double seconds) {
    if (m_current)
        m_current->Seek(seconds);
}

void MediaRouter::SetVolume(int volume) {
    if (m_sound)
        m_sound->SetVolume(volume);
    m_full.SetVolume(volume);
    if (volume != m_volume) {
        m_volume = volume;
        Q_EMIT volumeChanged(volume);
    }
}

void MediaRouter::SetMute(bool mute) {
    if (m_sound)
        m_sound->SetMute(mute);
    m_full.SetMute(mute);
    if (mute != m_mute) {
        m_mute = mute;
        Q_EMIT muteChanged(mute);
    }
}

void MediaRouter::SetAutoStart(bool autoStart) {
    if (m_sound)
        m_sound->SetAutoStart(autoStart);
    m_full.SetAutoStart(autoStart);
    m_autoStart = autoStart;
}

IMediaEngine::State MediaRouter::PlayState() const {
    return m_current ? m_current->PlayState() : State::Closed;
}

QString MediaRouter::Media() const {
    return m_current ? m_current->Media() : QString();
}

double MediaRouter::Position() const {
    return m_current ? m_current->Position() : 0.0;
}

double MediaRouter::Duration() const {
    return m_current ? m_current->Duration() : 0.0;
}

bool MediaRouter::HasVideo() const {
    return m_current == &m_full && m_full.HasVideo();
}

void MediaRouter::ListAudioDevices() {
    if (m_sound) {
        m_sound->ListAudioDevices();
        return;
    }
    // Only the full engine is there to list them: its proxy keeps the call
    // until it has loaded, and answers with no list if it does not come.
    RequestFullEngine();
    m_full.ListAudioDevices();
}

bool MediaRouter::PlayTestSound(const QString& device) {
    return m_sound ? m_sound->PlayTestSound(device) : m_full.PlayTestSound(device);
}

void MediaRouter::SetAudioDevice(const QString& name) {
    m_device = name;
    if (m_sound)
        m_sound->SetAudioDevice(name);
    m_full.SetAudioDevice(name);
}

QWidget* MediaRouter::CreateVideoWidget(QWidget* parent) {
    return m_full.CreateVideoWidget(parent);
}

} // namespace announcer
