// SPDX-License-Identifier: GPL-3.0-or-later
#include "mediaengineproxy.h"

#include "exception.h"
#include "medialog.h"

namespace announcer {

// The engine is a member, destroyed after this body but before the QObject base drops its
// connections. Without the disconnect, signals sent while it shuts down would still be passed on
// to this proxy's listeners.
MediaEngineProxy::~MediaEngineProxy() {
    if (m_engine)
        disconnect(m_engine.get(), nullptr, this, nullptr);
}

// Takes ownership of the engine and hands it the calls kept so far, in the order they were made.
// Only the first attach counts: after another one, or after fail(), the engine passed in is
// destroyed unused.
void MediaEngineProxy::attach(std::unique_ptr<IMediaEngine> engine) {
    if (m_engine || m_failed || !engine)
        return;
    m_engine = std::move(engine);
    IMediaEngine* e = m_engine.get();
    // These three are connected before the kept calls run because they answer them: a kept
    // listAudioDevices() may be answered at once, and that answer would otherwise be lost.
    connect(e, &IMediaEngine::noSoundOutput, this, &IMediaEngine::noSoundOutput);
    connect(e, &IMediaEngine::audioDevicesListed, this, &IMediaEngine::audioDevicesListed);
    connect(e, &IMediaEngine::testSoundFinished, this, &IMediaEngine::testSoundFinished);

    // The queue is emptied before it is run. m_engine is already set, so a call arriving meanwhile
    // goes straight to the engine instead of into the queue.
    const std::vector<Call> pending = std::exchange(m_pending, {});
    m_opened.clear();
    for (const Call& call : pending) {
        // Each call is guarded by itself, so one file the engine refuses does not keep the later
        // calls from running.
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
    Q_EMIT mediaChanged(e->media());
    Q_EMIT durationChanged(e->duration());
    Q_EMIT positionChanged(e->position());
    Q_EMIT volumeChanged(e->volume());
    Q_EMIT muteChanged(e->mute());
    Q_EMIT videoChanged(e->hasVideo());
    // Sent after the other values, so a listener acting on the state has already been told the
    // media, duration and volume that go with it.
    Q_EMIT stateChanged(e->playState());
    Q_EMIT settled();
}

// The other way the waiting ends. Whichever of attach() and fail() comes first shuts out the
// other, so settled is emitted at most once.
void MediaEngineProxy::fail(const QString& reason) {
    if (m_engine || m_failed)
        return;
    // Set before any signal goes out, so a listener that calls back in finds the proxy failed and
    // its call is not queued.
    m_failed = true;
    qCInfo(lcMedia).noquote() << "No media engine:" << reason;
    for (const QString& path : std::as_const(m_opened))
        qCInfo(lcMedia).noquote() << "Not played:" << path << "- there is no media engine";
    // A request for the outputs was waiting in the queue dropped below, so it is answered here
    // with an empty list; otherwise the asker would wait forever.
    const bool listAsked = m_listAsked;
    m_pending.clear();
    showClosed();
    if (listAsked)
        Q_EMIT audioDevicesListed({}, {});
    Q_EMIT settled();
}

// Runs the call now, keeps it until attach(), or drops it after fail(). A kept call runs long
// after its caller returned, so its lambda must capture by value.
void MediaEngineProxy::forward(Call call) {
    if (m_engine)
        call(*m_engine);
    else if (!m_failed)
        m_pending.push_back(std::move(call));
}

// While waiting, shows the state the call is expected to lead to. After Open("a") with autostart
// on the state is Opening, pause() makes it Paused and play() Opening again; Playing is not shown,
// as nothing sounds yet. Without a media the state stays as it is.
void MediaEngineProxy::control(Call call, State shown) {
    forward(std::move(call));
    if (!m_engine && !m_media.isEmpty() && !m_failed)
        setState(shown);
}

// Used by Close() and fail(). Clearing m_opened here means a clip closed before the engine came is
// not logged as unplayed.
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
    // Stored before the signal, so playState() read in a handler gives the new state.
    m_state = state;
    Q_EMIT stateChanged(state);
}

// With an engine attached its exception reaches the caller. For a kept call it can only be logged
// by attach(), when the caller is long gone.
void MediaEngineProxy::Open(const QString& path) {
    if (m_engine) {
        m_engine->Open(path);
        return;
    }
    if (m_failed) {
        qCInfo(lcMedia).noquote() << "Not played:" << path << "- there is no media engine";
        return;
    }
    // Refused while the caller can still catch it.
    if (path.isEmpty())
        throw EMediaError(u"loadfile: no path"_qs);
    // Opening "a" and then "b" keeps both paths and both calls, while m_media shows "b" alone.
    // fail() then logs the two.
    m_opened.append(path);
    forward([path](IMediaEngine& e) { e.Open(path); });
    m_media = path;
    Q_EMIT mediaChanged(m_media);
    setState(m_autoStart ? State::Opening : State::Paused);
}

void MediaEngineProxy::play() {
    control([](IMediaEngine& e) { e.play(); }, State::Opening);
}

void MediaEngineProxy::pause() {
    control([](IMediaEngine& e) { e.pause(); }, State::Paused);
}

void MediaEngineProxy::stop() {
    control([](IMediaEngine& e) { e.stop(); }, State::Stopped);
}

void MediaEngineProxy::Close() {
    // Queued behind any earlier Open() instead of removing it, so the engine ends up closed after
    // running both.
    forward([](IMediaEngine& e) { e.Close(); });
    if (!m_engine)
        showClosed();
}

void MediaEngineProxy::seek(double seconds) {
    forward([seconds](IMediaEngine& e) { e.seek(seconds); });
}

void MediaEngineProxy::setVolume(int volume) {
    forward([volume](IMediaEngine& e) { e.setVolume(volume); });
    // An attached engine reports its own volume through the relayed signal; the proxy speaks for
    // itself only without one, and only on a change.
    if (!m_engine && m_volume != volume) {
        m_volume = volume;
        Q_EMIT volumeChanged(volume);
    }
}

void MediaEngineProxy::setMute(bool mute) {
    forward([mute](IMediaEngine& e) { e.setMute(mute); });
    if (!m_engine && m_mute != mute) {
        m_mute = mute;
        Q_EMIT muteChanged(mute);
    }
}

void MediaEngineProxy::setAutoStart(bool autoStart) {
    forward([autoStart](IMediaEngine& e) { e.setAutoStart(autoStart); });
    // Kept for Open(), which needs it to choose between showing Opening and Paused.
    if (!m_engine)
        m_autoStart = autoStart;
}

// Like the getters below, asks the engine as soon as one is attached, and until then gives what
// the proxy has noted itself.
IMediaEngine::State MediaEngineProxy::playState() const {
    return m_engine ? m_engine->playState() : m_state;
}

QString MediaEngineProxy::media() const {
    return m_engine ? m_engine->media() : m_media;
}

void MediaEngineProxy::listAudioDevices() {
    if (m_failed) {
        Q_EMIT audioDevicesListed({}, {});
        return;
    }
    // Noted only while the request is waiting, so that fail() knows an answer is owed.
    m_listAsked = !m_engine;
    forward([](IMediaEngine& e) { e.listAudioDevices(); });
}

// Not queued: without an engine the caller learns at once, by false, that no sound will come.
bool MediaEngineProxy::playTestSound(const QString& device) {
    return m_engine && m_engine->playTestSound(device);
}

void MediaEngineProxy::setAudioDevice(const QString& name) {
    forward([name](IMediaEngine& e) { e.setAudioDevice(name); });
    m_audioDevice = name;
}

QString MediaEngineProxy::currentAudioDevice() const {
    return m_engine ? m_engine->currentAudioDevice() : m_audioDevice;
}

int MediaEngineProxy::volume() const {
    return m_engine ? m_engine->volume() : m_volume;
}

bool MediaEngineProxy::mute() const {
    return m_engine ? m_engine->mute() : m_mute;
}

bool MediaEngineProxy::autoStart() const {
    return m_engine ? m_engine->autoStart() : m_autoStart;
}

double MediaEngineProxy::position() const {
    return m_engine ? m_engine->position() : 0.0;
}

double MediaEngineProxy::duration() const {
    return m_engine ? m_engine->duration() : 0.0;
}

bool MediaEngineProxy::hasVideo() const {
    return m_engine && m_engine->hasVideo();
}

// The nullptr given without an engine is not remembered, so a call after attach() still reaches
// the engine.
QWidget* MediaEngineProxy::createVideoWidget(QWidget* parent) {
    return m_engine ? m_engine->createVideoWidget(parent) : nullptr;
}

} // namespace announcer
