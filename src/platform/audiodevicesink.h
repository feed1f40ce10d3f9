#pragma once

#include "ispeechsink.h"

#include <memory>

struct audio_object;

//! Plays utterances on the default audio output through pcaudiolib (the
//! library espeak-ng plays with: PulseAudio/PipeWire, else ALSA, else OSS).
//! Each utterance opens its own stream, drains it and closes it, so speech
//! never mixes into the media player's stream. Where no device can be opened
//! the utterance is dropped silently: a machine without a sound card hears
//! nothing, as it would from any other program.
class TAudioDeviceSink final : public ISpeechSink {
public:
    TAudioDeviceSink();
    ~TAudioDeviceSink() override;

    void Begin(int sampleRate) override;
    void Write(std::span<const std::int16_t> samples) override;
    void End() override;

    //! True while an utterance is being played to an open device.
    [[nodiscard]] bool IsOpen() const noexcept { return m_open; }

private:
    std::unique_ptr<audio_object, void (*)(audio_object*)> m_device;
    bool m_open{false};
};
