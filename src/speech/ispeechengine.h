// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ispeechsink.h"
#include "iwavefile.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace announcer {

class SpeechJob;

//! The speech engine as voices see it: it renders queued utterances into
//! their sinks, and makes the wave files they are saved to (so the program
//! itself links no resampler and no sound file library). The voice
//! (TSpVoice) and the wave file stream (TSpFileStream) reach speech only
//! through this interface; the real one is the speech layer's SpeechRouter
//! over the engines of the speech modules (ISpeechSynthesizer), which the
//! program entry hands to the core through a proxy. Every call may come from
//! the GUI thread; sinks are called from the render thread.
//!
//! Order: utterances for the same sink are rendered one after the other in
//! the order they were posted; utterances for different sinks need not wait
//! for each other.
class ISpeechEngine {
public:
    //! A voice of the engine, as voiceFor answers.
    struct Voice {
        std::string name; //!< the engine's name for it
        //! Takes Mandarin as pinyin with tone numbers ("huan1 ying2"): the
        //! voice then hears the reading front end's syllables, not the
        //! characters as typed.
        bool readsPinyin{false};
    };

    //! One stretch of an utterance, said by one voice.
    struct Part {
        std::string voice; //!< the engine's voice name
        QString text;      //!< plain text, never markup
        //! The language it is in (as voiceFor was asked), for another
        //! engine's voice where this one fails.
        std::optional<unsigned> langId;
    };

    //! One utterance to render: its parts one after the other, each a
    //! Begin, Write..., End of its own into the sink, with no pause between
    //! them beyond what their texts hold.
    struct Request {
        std::vector<Part> parts;
        std::shared_ptr<ISpeechSink> sink; //!< where the samples go
        std::shared_ptr<SpeechJob> job;    //!< its progress, end and cancel
    };

    virtual ~ISpeechEngine() = default;

    //! Raises ESpeechError when the engine could not be initialised.
    virtual void require() const = 0;
    //! The engine's native sample rate (16-bit mono). Raises like Require().
    [[nodiscard]] virtual int sampleRate() const = 0;
    //! The voice that speaks a Windows language identifier (0x0804
    //! Mandarin, 0x0409 US English...; none: the text had no tag); nothing
    //! when no installed voice speaks that language.
    [[nodiscard]] virtual std::optional<Voice> voiceFor(std::optional<unsigned> langId) const = 0;
    //! The system's default audio output, shared by every voice (one stream,
    //! played in queue order).
    [[nodiscard]] virtual std::shared_ptr<ISpeechSink> defaultOutput() const = 0;
    //! Queues an utterance; returns at once. The job finishes once its sound
    //! has been delivered (written, or heard), or when it is cancelled.
    //! Raises like Require().
    virtual void post(Request request) = 0;
    //! Creates fileName for writing in format, from samples at the engine's
    //! own rate; it replaces a file of that name only once closed. Raises
    //! ESpeechError naming the file when it cannot be created, and raises
    //! like Require().
    [[nodiscard]] virtual std::shared_ptr<IWaveFile>
    createWaveFile(const QString& fileName, const IWaveFile::Format& format) = 0;
    //! Speech to the default output plays on this output from the next
    //! utterance on, named as the media engine names its outputs
    //! (IMediaEngine::AudioDevices: "auto", "pulse/<sink>", "alsa/<device>"...);
    //! an output the engine cannot reach leaves the system's default.
    virtual void setAudioDevice(const QString& mediaDeviceName) { (void)mediaDeviceName; }
};

//! Gives the speech engine, starting it on the first call; the engine outlives
//! every voice and stream made with it.
using SpeechEngineLoader = std::function<ISpeechEngine&()>;

} // namespace announcer
