// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ispeechengine.h"
#include "readingsegment.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

class TSpFileStream;

namespace announcer {
class ISpeechSink;
class SpeechJob;
} // namespace announcer

//! A voice (SAPI's SpVoice) over a speech engine. A text may
//! begin with a SAPI `<LANG LANGID="...">` tag whose language picks the voice
//! (804 Mandarin, 409 US English; the engine answers which); the rest is
//! spoken as plain text. With a reading front end (SetReading), a voice that
//! reads pinyin is given the front end's reading of the text, and its
//! English stretches go to the engine's English voice, in one utterance.
//! Speech goes to the bound file stream while that stream is open, else to
//! the audio output, so a preview after a save is heard again.
class TSpVoice {
public:
    //! SVSFlagsAsync: queue the text and return at once.
    static constexpr int FlagAsync = 1;

    //! engine must outlive the voice.
    explicit TSpVoice(announcer::ISpeechEngine& engine);
    //! Cancels this voice's speech that has not been heard or written yet.
    ~TSpVoice();
    TSpVoice(const TSpVoice&) = delete;
    TSpVoice& operator=(const TSpVoice&) = delete;

    //! Queues text behind what is still being spoken to the same output.
    //! Without FlagAsync it also waits until the text is rendered. Returns the
    //! utterance's stream number. Raises ESpeechError when the engine or the
    //! tag's voice is missing, or when earlier speech queued by Speak failed.
    int Speak(const QString& text, int flags);

    //! Speak with FlagAsync, returning the utterance itself: its progress, its
    //! end and outcome, and its cancel. Speech to a file stream does not wait
    //! for speech still playing on the audio output. A failure of this
    //! utterance is reported through the job only. Raises like Speak.
    std::shared_ptr<announcer::SpeechJob> speakAsync(const QString& text);

    //! What the voices say for a text in Chinese: the Mandarin stretches as
    //! pinyin, the English ones as words (ReadingFrontEnd::read). Asked at
    //! each Speak; none (the default): the text goes to the voice as typed.
    using Reading = std::function<announcer::ReadingSegments(QStringView text)>;
    void setReading(Reading reading) { m_reading = std::move(reading); }

    //! False: a stream given next keeps its own format (the voice converts).
    //! True: a stream not yet open takes the engine's native format.
    void SetAllowAudioOutputFormatChangesOnNextSet(bool allow) noexcept {
        m_allowFormatChange = allow;
    }

    //! Binds the output; nullptr is the audio output. The stream must
    //! outlive the binding.
    void SetAudioOutputStream(TSpFileStream* stream);

    //! The audio output spoken to while no open file stream is bound; null
    //! (the default): the system's sound device, shared by every voice.
    void setAudioOutput(std::shared_ptr<announcer::ISpeechSink> output);

    //! Cancels every utterance of this voice not yet heard or written, at
    //! once: what is queued is dropped and what is being spoken stops.
    void purge();

    //! True while speech of this voice is queued, being rendered or still
    //! being heard.
    [[nodiscard]] bool isSpeaking() const;

    //! Waits until all queued speech has been rendered and heard; timeoutMs < 0
    //! waits without limit. True when done. Raises ESpeechError when speech
    //! queued by Speak failed.
    bool WaitUntilDone(int timeoutMs);

private:
    struct State;
    std::shared_ptr<announcer::SpeechJob> queue(const QString& text, bool reportErrors);
    //! The parts the engine says for a text after its tag (of langId), in voice.
    [[nodiscard]] std::vector<announcer::ISpeechEngine::Part>
    partsOf(const QString& text, std::optional<unsigned> langId,
            const announcer::ISpeechEngine::Voice& voice) const;
    void raisePending();

    announcer::ISpeechEngine& m_engine;
    std::shared_ptr<State> m_state;
    TSpFileStream* m_output{nullptr};
    std::shared_ptr<announcer::ISpeechSink> m_audioOutput;
    Reading m_reading;
    bool m_allowFormatChange{true};
    int m_lastStream{0};
};
