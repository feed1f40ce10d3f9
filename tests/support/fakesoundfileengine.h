// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "soundfileengine.h"

#include <QStringList>

#include <algorithm>

namespace announcer {

//! A sound file engine that only keeps state and records calls: it plays the
//! files whose names end in one of `playable`, on "auto" and "pulse/..."
//! outputs.
class FakeSoundFileEngine final : public ISoundFileEngine {
public:
    using ISoundFileEngine::ISoundFileEngine;

    // A refused path returns false before anything is recorded or changed, so the media already
    // open stays open. Endings match case-sensitively: with the default playable, "a.wav" opens,
    // while "a.ogg" and "A.WAV" are refused.
    bool tryOpen(const QString& path) override {
        bool takes = false;
        for (const QString& ending : std::as_const(playable))
            takes = takes || (!path.isEmpty() && path.endsWith(ending));
        if (!takes)
            return false;
        record(u"Open "_qs + path);
        // Set before the signal, so a slot that calls media() gets the new path; playState() still
        // gives the old state at that point.
        m_media = path;
        Q_EMIT mediaChanged(path);
        setState(m_autoStart ? State::Playing : State::Paused);
        return true;
    }
    [[nodiscard]] bool playsOn(const QString& device) const override {
        return device == u"auto" || device.startsWith(u"pulse/");
    }
    // A refused path leaves "Close" in calls, not "Open", and drops whatever was open before.
    void Open(const QString& path) override {
        if (!tryOpen(path))
            Close();
    }
    void play() override { control(u"Play"_qs, State::Playing); }
    void pause() override { control(u"Pause"_qs, State::Paused); }
    void stop() override { control(u"Stop"_qs, State::Stopped); }
    void Close() override {
        record(u"Close"_qs);
        m_media.clear();
        // Emitted even when nothing was open, whereas stateChanged follows only if the state was
        // not Closed already.
        Q_EMIT mediaChanged({});
        setState(State::Closed);
    }
    // Only recorded: position() stays 0 and no signal is emitted.
    void seek(double seconds) override { record(u"Seek "_qs + QString::number(seconds)); }
    void setVolume(int volume) override {
        record(u"Volume "_qs + QString::number(volume));
        m_volume = volume;
    }
    void setMute(bool mute) override {
        record(u"Mute "_qs + QString::number(mute));
        m_mute = mute;
    }
    void setAutoStart(bool autoStart) override {
        record(u"AutoStart "_qs + QString::number(autoStart));
        m_autoStart = autoStart;
    }
    void setAudioDevice(const QString& name) override {
        record(u"AudioDevice "_qs + name);
        m_device = name;
    }
    [[nodiscard]] QString currentAudioDevice() const override { return m_device; }
    //! Answers at once with `devices`.
    void listAudioDevices() override {
        ++listings;
        // A chosen device that is not in devices is reported as an empty name: after
        // setAudioDevice("pulse/gone") the default list goes out with QString(), though
        // currentAudioDevice() still returns "pulse/gone".
        const bool listed =
            std::any_of(devices.begin(), devices.end(),
                        [this](const AudioDevice& d) { return d.name == m_device; });
        Q_EMIT audioDevicesListed(devices, listed ? m_device : QString());
    }

    [[nodiscard]] State playState() const override { return m_state; }
    [[nodiscard]] QString media() const override { return m_media; }
    [[nodiscard]] int volume() const override { return m_volume; }
    [[nodiscard]] bool mute() const override { return m_mute; }
    [[nodiscard]] bool autoStart() const override { return m_autoStart; }
    [[nodiscard]] double position() const override { return 0; }
    [[nodiscard]] double duration() const override { return 0; }

    //! Playback reached the end of the media.
    void End() { setState(State::Ended); }

    QStringList calls;
    QStringList playable{u".wav"_qs, u".mp3"_qs};
    int listings{0};
    //! The outputs the engine lists.
    QList<AudioDevice> devices{{u"auto"_qs, u"系统默认"_qs},
                               {u"pulse/amp"_qs, u"Amplifier"_qs},
                               {u"pulse/headset"_qs, u"Headset"_qs}};

private:
    void record(const QString& call) { calls << call; }
    // The call is recorded even with no media open, but the state then stays as it is, so play()
    // on a new engine adds "Play" and leaves it Closed.
    void control(const QString& call, State state) {
        record(call);
        if (!m_media.isEmpty())
            setState(state);
    }
    // Signals real changes only: opening a second file while the first is Playing emits
    // mediaChanged but no stateChanged.
    void setState(State state) {
        if (state == m_state)
            return;
        m_state = state;
        Q_EMIT stateChanged(state);
    }

    State m_state{State::Closed};
    QString m_media;
    QString m_device{u"auto"_qs};
    int m_volume{100};
    bool m_mute{false};
    bool m_autoStart{true};
};

} // namespace announcer
