// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ispeechoutputs.h"

#include <memory>

namespace announcer {

class PcmOutput;
class AudioDeviceSink;

//! The speech layer's outputs: the speakers through the sound output layer
//! (AudioDeviceSink) and wave files written with libsndfile, resampled with
//! soxr (WaveFileWriter).
class SpeechOutputs final : public ISpeechOutputs {
public:
    //! Plays previews through output; none given: the system's sound output.
    explicit SpeechOutputs(std::shared_ptr<PcmOutput> output = {});
    ~SpeechOutputs() override;
    SpeechOutputs(const SpeechOutputs&) = delete;
    SpeechOutputs& operator=(const SpeechOutputs&) = delete;

    //! Silent where the machine has no audio device.
    [[nodiscard]] std::shared_ptr<ISpeechSink> defaultOutput() const override;
    void setAudioDevice(const QString& mediaDeviceName) override;
    [[nodiscard]] std::shared_ptr<IWaveFile> createWaveFile(const QString& fileName,
                                                            const IWaveFile::Format& format,
                                                            int sampleRate) override;

private:
    std::shared_ptr<AudioDeviceSink> m_speakers;
};

} // namespace announcer
