// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ispeechsink.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace announcer {

class PcmOutput;
class PcmPlayer;

//! Plays utterances on the system's sound output through the sound output
//! layer (PcmPlayer): a stream of its own on the sound server, never mixed
//! into the media player's, or where no server runs an ALSA device. The
//! engine writes samples as fast as it renders them; the player's thread
//! hands them to the output at the pace of playback, so rendering never
//! waits for the speakers. Utterances play one after the other. Where no
//! output can be opened an utterance is dropped silently: a machine without
//! a sound card hears nothing, as from any other program.
class AudioDeviceSink final : public ISpeechSink {
public:
    //! Plays through output; none given: the system's sound output.
    explicit AudioDeviceSink(std::shared_ptr<PcmOutput> output = {});
    //! Stops at once: what is not yet heard is dropped.
    ~AudioDeviceSink() override;
    AudioDeviceSink(const AudioDeviceSink&) = delete;
    AudioDeviceSink& operator=(const AudioDeviceSink&) = delete;

    void begin(int sampleRate, std::shared_ptr<const SpeechJob> job) override;
    void write(std::span<const std::int16_t> samples) override;
    void end(std::function<void()> delivered) override;
    [[nodiscard]] bool isRealTime() const override { return true; }
    [[nodiscard]] double backlog() const override;
    //! The output utterances play on from the next that starts, named as the
    //! media engine names its outputs (an OutputName: "auto", "pulse/<sink>",
    //! "alsa/<device>"); one that cannot be opened leaves the default.
    void setDevice(const std::string& outputName);

private:
    class Utterance;

    //! Samples written and not yet handed to the output, of every utterance.
    const std::shared_ptr<std::atomic<long long>> m_queued{
        std::make_shared<std::atomic<long long>>(0)};
    std::atomic<int> m_rate{0};
    std::mutex m_mutex;
    std::shared_ptr<Utterance> m_current; //!< between Begin and End
    std::unique_ptr<PcmPlayer> m_player;
};

} // namespace announcer
