// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ispeechengine.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace announcer {

class SpeechJob;
class TAudioDeviceSink;

//! The process's one espeak-ng engine. espeak-ng is not thread-safe and must be
//! initialised once per process, so a single worker thread owns it: it
//! initialises the engine, then renders queued utterances into their sinks.
//! Instance() starts it on first use.
//!
//! Order: utterances for the same sink are rendered one after the other in
//! the order they were posted. An utterance for another sink does not wait
//! for them to be heard: the engine renders ahead of a real-time sink (the
//! speakers) by LookAhead seconds at most, and meanwhile renders for other
//! sinks, so a wave file is written while a preview is still playing. A file
//! being written pauses at the end of a sentence whenever the speakers are
//! about to run dry, so the preview plays on without a gap. Work switches
//! between utterances only at sentence boundaries, where espeak-ng can
//! resume exactly.
class SpeechEngine final : public ISpeechEngine {
public:
    //! How far ahead of a real-time sink the engine renders, in seconds of
    //! audio; below LowWater that sink's utterance is rendered first.
    static constexpr double LookAhead = 30.0;
    static constexpr double LowWater = 10.0;

    //! The engine, started on first use; waits until it is initialised.
    static SpeechEngine& Instance();

    ~SpeechEngine() override;
    SpeechEngine(const SpeechEngine&) = delete;
    SpeechEngine& operator=(const SpeechEngine&) = delete;

    void Require() const override;
    [[nodiscard]] int SampleRate() const override;
    //! An installed voice of EspeakVoices::forLangId; Mandarin reads pinyin.
    [[nodiscard]] std::optional<Voice> voiceFor(std::optional<unsigned> langId) const override;
    //! Silent where the machine has no audio device.
    void SetAudioDevice(const QString& mediaDeviceName) override;
    [[nodiscard]] std::shared_ptr<ISpeechSink> DefaultOutput() const override;
    void Post(Request request) override;
    //! A wave file written with libsndfile, resampled with soxr.
    [[nodiscard]] std::shared_ptr<IWaveFile>
    CreateWaveFile(const QString& fileName, const IWaveFile::Format& format) override;

private:
    //! A queued utterance; rendered in one or more runs of espeak_Synth.
    struct Entry {
        Request request;
        std::vector<QByteArray> utf8; //!< each part's text
        std::vector<qint64> before;   //!< each part's first character, of them all
        qint64 characters{0};         //!< of every part
        std::size_t part{0};          //!< the part being rendered
        unsigned nextSentence{0};     //!< where its next run starts; 0: the start
        bool begun{false};            //!< its sink has seen the part's Begin
    };
    //! How much an entry's sink wants samples now.
    enum class Need { None, Some, Urgent };
    //! The run in progress, seen by the synthesis callback.
    struct Run;

    SpeechEngine();
    void run();
    //! Once initialised: the first preview's voice made current and run.
    void warmUp();
    //! The entry to render next: every first entry of its sink is a
    //! candidate; urgent ones go first, then queue order. end(): none.
    std::list<Entry>::iterator pick();
    [[nodiscard]] static Need need(const Entry& entry);
    //! True when an entry other than the running one should render before
    //! it, given how much the running one's sink needs. Lock held.
    [[nodiscard]] bool othersWaiting(Need running) const;
    //! Seconds until a real-time sink will want samples again; < 0: none
    //! waits for its sink. Lock held.
    [[nodiscard]] double untilNeeded() const;
    //! Renders from entry.part and entry.nextSentence until the end, a
    //! cancel or a yield. Returns the failure, if any.
    QString render(Entry& entry, Run& run);
    //! Renders the part entry.part from entry.nextSentence.
    QString renderPart(Entry& entry, Run& run);
    //! In a run for a real-time sink that holds LookAhead seconds: waits
    //! until it is down to LowWater, or until another entry wants to render.
    void waitForRoom(Run& run);
    //! Ends the cancelled entries that are not running; lock held, released
    //! meanwhile.
    void finishCancelled(std::unique_lock<std::mutex>& lock);
    static void finish(Entry& entry, const QString& error);
    void wake();

    //! The synthesis callback's work (events: espeak-ng's event list). Returns
    //! non-zero to stop the run.
    int onSamples(short* wav, int count, const void* events);
    friend struct SynthBridge;

    std::thread m_worker;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::list<Entry> m_queue;
    const Entry* m_running{nullptr};
    bool m_stopping{false};
    bool m_ready{false};
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_attention{false}; // a job was cancelled

    // Fixed once initialisation is done.
    int m_sampleRate{0};
    QString m_initError;
    std::set<std::string> m_voices;
    std::shared_ptr<TAudioDeviceSink> m_defaultOutput;

    // Worker thread only.
    std::string m_currentVoice;
    Run* m_run{nullptr};
};

} // namespace announcer
