// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exception.h"
#include "mediaengine.h"

#include <QStringList>

#include <algorithm>

namespace announcer {

//! An engine that only keeps state and records calls: for widget and logic
//! tests. Any call listed in `failing` throws EMediaError.
class FakeMediaEngine final : public IMediaEngine {
public:
    using IMediaEngine::IMediaEngine;

    void Open(const QString& path) override {
        record(u"Open "_qs + path);
        m_media = path;
        Q_EMIT mediaChanged(path);
        if (undecodable.contains(path)) {
            // As a real engine drops a file it cannot decode: open, then gone.
            setState(State::Opening);
            m_media.clear();
            Q_EMIT mediaChanged({});
            setState(State::Closed);
            return;
        }
        setState(m_autoStart ? State::Playing : State::Paused);
        if (silent.contains(path))
            Q_EMIT noSoundOutput(path);
    }
    void play() override {
        record(u"Play"_qs);
        if (!m_media.isEmpty())
            setState(State::Playing);
    }
    void pause() override {
        record(u"Pause"_qs);
        if (!m_media.isEmpty())
            setState(State::Paused);
    }
    void stop() override {
        record(u"Stop"_qs);
        if (!m_media.isEmpty())
            setState(State::Stopped);
        m_position = 0;
    }
    void Close() override {
        record(u"Close"_qs);
        m_media.clear();
        Q_EMIT mediaChanged({});
        setState(State::Closed);
    }
    void seek(double seconds) override {
        record(u"Seek "_qs + QString::number(seconds));
        m_position = seconds;
        Q_EMIT positionChanged(seconds);
    }
    void setVolume(int volume) override {
        record(u"Volume "_qs + QString::number(volume));
        m_volume = volume;
        Q_EMIT volumeChanged(volume);
    }
    void setMute(bool mute) override {
        record(u"Mute "_qs + QString::number(mute));
        m_mute = mute;
        Q_EMIT muteChanged(mute);
    }
    void setAutoStart(bool autoStart) override { m_autoStart = autoStart; }

    //! Answers with `devices`, at once unless listsLater (then AnswerList).
    void listAudioDevices() override {
        ++listings;
        if (!listsLater)
            AnswerList();
    }
    void AnswerList() {
        const bool listed =
            std::any_of(devices.begin(), devices.end(),
                        [this](const AudioDevice& d) { return d.name == m_device; });
        Q_EMIT audioDevicesListed(devices, listed ? m_device : QString());
    }
    //! Records the device; finishes when the test says so (FinishTestSound).
    bool playTestSound(const QString& device) override {
        testSounds << device;
        return true;
    }
    void FinishTestSound(bool played) { Q_EMIT testSoundFinished(testSounds.last(), played); }
    void setAudioDevice(const QString& name) override {
        record(u"AudioDevice "_qs + name);
        m_device = name;
    }
    [[nodiscard]] QString currentAudioDevice() const override { return m_device; }

    [[nodiscard]] State playState() const override { return m_state; }
    [[nodiscard]] QString media() const override { return m_media; }
    [[nodiscard]] int volume() const override { return m_volume; }
    [[nodiscard]] bool mute() const override { return m_mute; }
    [[nodiscard]] bool autoStart() const override { return m_autoStart; }
    [[nodiscard]] double position() const override { return m_position; }
    [[nodiscard]] double duration() const override { return m_duration; }

    //! The open media has played to its end.
    void Finish() {
        if (m_media.isEmpty())
            return;
        Progress(m_duration, m_duration);
        setState(State::Ended);
    }

    //! Playback moved on: the media lasts duration seconds and is at position.
    void Progress(double position, double duration) {
        m_duration = duration;
        Q_EMIT durationChanged(duration);
        m_position = position;
        Q_EMIT positionChanged(position);
    }

    QStringList calls;
    //! Calls that throw: a name ("Close", "Play"...) or a whole call ("Volume 100").
    QStringList failing;
    QStringList* journal{}; //!< also receives every call; may outlive the engine
    int listings{0};
    bool listsLater{false};
    QStringList testSounds;
    //! The outputs the engine lists.
    QList<AudioDevice> devices{{u"auto"_qs, u"Autoselect device"_qs},
                               {u"pulse/amp"_qs, u"Amplifier"_qs},
                               {u"pulse/headset"_qs, u"Headset"_qs}};
    //! Paths that open and are then dropped, as files that cannot be decoded are.
    QStringList undecodable;
    //! Paths that play to no sound output (the engine says so once they start).
    QStringList silent;

private:
    QString m_device{u"auto"_qs};
    void record(const QString& call) {
        calls << call;
        if (journal)
            *journal << call;
        const QString name = call.section(u' ', 0, 0);
        if (failing.contains(name) || failing.contains(call))
            throw EMediaError(u"The player refused "_qs + name);
    }
    void setState(State state) {
        m_state = state;
        Q_EMIT stateChanged(state);
    }

    State m_state{State::Closed};
    QString m_media;
    int m_volume{50};
    bool m_mute{false};
    bool m_autoStart{true};
    double m_position{0};
    double m_duration{0};
};

} // namespace announcer
