// SPDX-License-Identifier: GPL-3.0-or-later
#include "speechoutputs.h"

#include "audiodevicesink.h"
#include "wavefilewriter.h"

namespace announcer {

// Gives previews one shared AudioDeviceSink, made here, and each saved file a WaveFileWriter of
// its own. Callers of defaultOutput share ownership of the sink, and setAudioDevice acts on that
// same sink.
SpeechOutputs::SpeechOutputs(std::shared_ptr<PcmOutput> output)
    : m_speakers{std::make_shared<AudioDeviceSink>(std::move(output))} {}

SpeechOutputs::~SpeechOutputs() = default;

std::shared_ptr<ISpeechSink> SpeechOutputs::defaultOutput() const {
    return m_speakers;
}

void SpeechOutputs::setAudioDevice(const QString& mediaDeviceName) {
    m_speakers->setDevice(mediaDeviceName.toStdString());
}

std::shared_ptr<IWaveFile> SpeechOutputs::createWaveFile(const QString& fileName,
                                                         const IWaveFile::Format& format,
                                                         int sampleRate) {
    // The writer takes the samples' rate before the format, the reverse of this method's
    // parameters.
    return std::make_shared<WaveFileWriter>(fileName, sampleRate, format);
}

} // namespace announcer
