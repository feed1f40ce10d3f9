// SPDX-License-Identifier: GPL-3.0-or-later
#include "mediarouter.h"

#include "soundfileengine.h"

namespace announcer {

// Splits playback between two engines and keeps in m_current the one that holds, or last held, the
// media. Only Open() changes m_current; transport calls and state queries follow it, and report
// Closed, empty or 0 before the first Open(). Settings go to both engines at once, so whichever
// takes over next already has them. Signals of both are connected for good and filtered by
// m_current as they arrive.
MediaRouter::MediaRouter(std::unique_ptr<ISoundFileEngine> sound,
                         std::function<void()> loadFullEngine, QObject* parent)
    : IMediaEngine(parent)
    , m_sound{std::move(sound)}
    , m_loadFull{std::move(loadFullEngine)} {
    if (m_sound)
        follow(*m_sound);
    follow(m_full);
}

// Members are destroyed before the QObject base drops its connections, so a signal sent while an
// engine is torn down would otherwise run a lambda on a half-destroyed router.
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
    // Not filtered by m_current: the engine asked about outputs need not hold the media, and
    // before the first Open() neither does.
    connect(e, &IMediaEngine::audioDevicesListed, this, &IMediaEngine::audioDevicesListed);
    connect(e, &IMediaEngine::testSoundFinished, this, &IMediaEngine::testSoundFinished);
}

void MediaRouter::requestFullEngine() {
    if (m_fullRequested)
        return;
    // Set before the loader runs, so a request made from inside it returns at once.
    m_fullRequested = true;
    if (m_loadFull)
        m_loadFull();
    else
        m_full.fail(u"the media engine module is not available"_qs);
}

// Takes effect only before the first requestFullEngine(); after that the loader is not called
// again.
void MediaRouter::setFullEngineLoader(std::function<void()> load) {
    m_loadFull = std::move(load);
}

void MediaRouter::Open(const QString& path) {
    IMediaEngine* const previous = m_current;
    if (m_sound && m_sound->playsOn(m_device)) {
        // Its signals for the new media are the router's from the start.
        m_current = m_sound.get();
        if (m_sound->tryOpen(path)) {
            // m_current has already moved, so the state signals of this Close() are filtered out:
            // going from a video to a sound file shows listeners no Closed in between.
            if (previous == &m_full)
                m_full.Close();
            return;
        }
        m_current = previous;
    }
    m_current = &m_full;
    // Without a sound engine, previous and m_sound.get() are both null on the first Open(); the
    // second test keeps that from being dereferenced.
    if (previous == m_sound.get() && m_sound)
        m_sound->Close();
    requestFullEngine();
    m_full.Open(path);
}

void MediaRouter::play() {
    if (m_current)
        m_current->play();
}

void MediaRouter::pause() {
    if (m_current)
        m_current->pause();
}

void MediaRouter::stop() {
    if (m_current)
        m_current->stop();
}

// m_current stays set, so the closing signals still get through.
void MediaRouter::Close() {
    if (m_current)
        m_current->Close();
}

void MediaRouter::seek(double seconds) {
    if (m_current)
        m_current->seek(seconds);
}

void MediaRouter::setVolume(int volume) {
    if (m_sound)
        m_sound->setVolume(volume);
    m_full.setVolume(volume);
    // The engines' own volume signals are not followed, so a change is told once: from 100,
    // setVolume(100) emits nothing and setVolume(40) emits one signal.
    if (volume != m_volume) {
        m_volume = volume;
        Q_EMIT volumeChanged(volume);
    }
}

void MediaRouter::setMute(bool mute) {
    if (m_sound)
        m_sound->setMute(mute);
    m_full.setMute(mute);
    if (mute != m_mute) {
        m_mute = mute;
        Q_EMIT muteChanged(mute);
    }
}

void MediaRouter::setAutoStart(bool autoStart) {
    if (m_sound)
        m_sound->setAutoStart(autoStart);
    m_full.setAutoStart(autoStart);
    m_autoStart = autoStart;
}

IMediaEngine::State MediaRouter::playState() const {
    return m_current ? m_current->playState() : State::Closed;
}

QString MediaRouter::media() const {
    return m_current ? m_current->media() : QString();
}

double MediaRouter::position() const {
    return m_current ? m_current->position() : 0.0;
}

double MediaRouter::duration() const {
    return m_current ? m_current->duration() : 0.0;
}

bool MediaRouter::hasVideo() const {
    return m_current == &m_full && m_full.hasVideo();
}

void MediaRouter::listAudioDevices() {
    if (m_sound) {
        m_sound->listAudioDevices();
        return;
    }
    // Only the full engine is there to list them: its proxy keeps the call
    // until it has loaded, and answers with no list if it does not come.
    requestFullEngine();
    m_full.listAudioDevices();
}

bool MediaRouter::playTestSound(const QString& device) {
    return m_sound ? m_sound->playTestSound(device) : m_full.playTestSound(device);
}

// Open media stays with its engine; the new output counts in the choice at the next Open().
void MediaRouter::setAudioDevice(const QString& name) {
    m_device = name;
    if (m_sound)
        m_sound->setAudioDevice(name);
    m_full.setAudioDevice(name);
}

QWidget* MediaRouter::createVideoWidget(QWidget* parent) {
    return m_full.createVideoWidget(parent);
}

} // namespace announcer
