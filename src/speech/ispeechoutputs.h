// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ispeechsink.h"
#include "iwavefile.h"

#include <QString>

#include <memory>

namespace announcer {

//! Where the speech layer's utterances go, whichever engine renders them:
//! the sound output previews play on, and the wave files saves write. The
//! real ones (SpeechOutputs) come in their own module, so that the program
//! links no sound, resampling or sound file library.
class ISpeechOutputs {
public:
    virtual ~ISpeechOutputs() = default;

    //! The system's sound output, shared by every voice (one stream, played
    //! in queue order).
    [[nodiscard]] virtual std::shared_ptr<ISpeechSink> defaultOutput() const = 0;
    //! Previews play on this output from the next utterance on, named as the
    //! media engine names its outputs ("auto", "pulse/<sink>",
    //! "alsa/<device>"...); one that cannot be reached leaves the default.
    virtual void setAudioDevice(const QString& mediaDeviceName) = 0;
    //! Creates fileName for writing in format, from samples at sampleRate
    //! until an utterance begins at another; it replaces a file of that name
    //! only once closed. Raises ESpeechError naming the file when it cannot
    //! be created.
    [[nodiscard]] virtual std::shared_ptr<IWaveFile>
    createWaveFile(const QString& fileName, const IWaveFile::Format& format, int sampleRate) = 0;
};

} // namespace announcer
