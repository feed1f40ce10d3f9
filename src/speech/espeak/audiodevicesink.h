// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ipcmdevice.h"
#include "ispeechsink.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace announcer {

//! Plays utterances on a sound device, by default the system's output: a
//! stream of its own on a PulseAudio (or PipeWire) server, else pcaudiolib
//! (the library espeak-ng plays with: ALSA, else OSS). The engine writes
//! samples as fast as it renders them; a player thread of the sink's own
//! hands them to the device at the pace of playback, so rendering never
//! waits for the speakers. Utterances play one after the other on the sink's
//! own stream, never mixed into the media player's. Where no device can be
//! opened an utterance is dropped silently: a machine without a sound card
//! hears nothing, as from any other program.
class TAudioDeviceSink final : public ISpeechSink {
public:
    //! Plays through device; none given: the system's default output.
    explicit TAudioDeviceSink(std::unique_ptr<IPcmDevice> device = {});
    //! Stops at once: what is not yet heard is dropped.
    ~TAudioDeviceSink() override;
    TAudioDeviceSink(const TAudioDeviceSink&) = delete;
    TAudioDeviceSink& operator=(const TAudioDeviceSink&) = delete;

    void Begin(int sampleRate, std::shared_ptr<const SpeechJob> job) override;
    void Write(std::span<const std::int16_t> samples) override;
    void End(std::function<void()> delivered) override;
    [[nodiscard]] bool IsRealTime() const override { return true; }
    [[nodiscard]] double Backlog() const override;
    //! The device utterances play on from the next time the device opens
    //! (IPcmDevice::SetDevice); a device that cannot be opened leaves the default.
    void SetDevice(const std::string& name);

    //! The system's output, the device a sink made without one plays on.
    [[nodiscard]] static std::unique_ptr<IPcmDevice> SystemDevice();

    //! The device name (for SetDevice) of an output named as the media engine
    //! names it: the sound server's sink of "pulse/<sink>" and
    //! "pipewire/<node>", the ALSA device of "alsa/<device>"; empty (the
    //! default) for "auto" and anything else.
    [[nodiscard]] static std::string PcAudioName(const QString& mediaDeviceName);

private:
    struct Utterance {
        int rate{0};
        std::shared_ptr<const SpeechJob> job;
        std::deque<std::vector<std::int16_t>> blocks;
        std::size_t offset{0}; // samples of the first block already played
        bool ended{false};
        bool dropping{false}; // the device failed: the rest is not played
        std::function<void()> delivered;
    };

    void play();
    std::vector<std::int16_t> takeChunk(Utterance& u);

    const std::unique_ptr<IPcmDevice> m_device;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Utterance> m_queue;
    std::size_t m_queuedSamples{0};
    int m_rate{0};
    bool m_stopping{false};
    std::thread m_player;
};

} // namespace announcer
