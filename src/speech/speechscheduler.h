// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ispeechsink.h"
#include "ispeechsynthesizer.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace announcer {

class SpeechJob;

//! The speech layer's one render thread: it queues utterances, renders each
//! part with its engine (ISpeechSynthesizer) into the utterance's sink, and
//! decides which utterance renders when, whatever engine says it.
//!
//! Order: utterances for the same sink are rendered one after the other in
//! the order they were posted. An utterance for another sink does not wait
//! for them to be heard: the scheduler renders ahead of a real-time sink (the
//! speakers) by LookAhead seconds at most, and meanwhile renders for other
//! sinks, so a wave file is written while a preview is still playing. A file
//! being written pauses at the end of a sentence whenever the speakers are
//! about to run dry, so the preview plays on without a gap. Work switches
//! between utterances only where a sentence or a part begins, where an
//! engine resumes exactly.
class SpeechScheduler {
public:
    //! How far ahead of a real-time sink the scheduler renders, in seconds
    //! of audio; below LowWater that sink's utterance is rendered first.
    static constexpr double LookAhead = 30.0;
    static constexpr double LowWater = 10.0;

    //! An engine's voice.
    struct Voiced {
        ISpeechSynthesizer* engine{nullptr};
        std::string voice;
    };
    //! One part of an utterance: its text in a voice, and the language it
    //! was asked in (for a fallback).
    struct Part {
        Voiced voiced;
        QString text;
        std::optional<unsigned> langId;
    };
    struct Utterance {
        std::vector<Part> parts;
        std::shared_ptr<ISpeechSink> sink;
        std::shared_ptr<SpeechJob> job;
    };
    //! Another engine's voice for a part whose engines (tried, in order)
    //! failed before they said anything of it; nothing: the utterance fails.
    using Fallback = std::function<std::optional<Voiced>(
        const Part& failed, const std::vector<const ISpeechSynthesizer*>& tried)>;

    //! Starts the render thread and runs onStart there (the engines' start),
    //! waiting until it has returned.
    SpeechScheduler(const std::function<void()>& onStart, Fallback fallback);
    //! Drops what is queued (its jobs end) and ends the thread.
    ~SpeechScheduler();
    SpeechScheduler(const SpeechScheduler&) = delete;
    SpeechScheduler& operator=(const SpeechScheduler&) = delete;

    //! Queues an utterance; returns at once. Its job finishes once its
    //! sound has been delivered (written, or heard), or when it is cancelled.
    void post(Utterance utterance);

private:
    //! A queued utterance; rendered in one or more runs.
    struct Entry {
        Utterance utterance;
        std::vector<qint64> before; //!< each part's first character, of them all
        qint64 characters{0};       //!< of every part
        std::size_t part{0};        //!< the part being rendered
        unsigned nextSentence{0};   //!< where its next run starts; 0: the start
        bool begun{false};          //!< its sink has seen the part's Begin
    };
    //! How much an entry's sink wants samples now.
    enum class Need { None, Some, Urgent };
    //! The run in progress: the engine's target.
    class Run;

    void run(const std::function<void()>& onStart);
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
    //! Renders entry.part from entry.nextSentence, with a fallback engine
    //! where its own fails before saying anything.
    QString renderPart(Entry& entry, Run& run);
    //! In a run for a real-time sink that holds LookAhead seconds: waits
    //! until it is down to LowWater, or until another entry wants to render.
    void waitForRoom(Run& run);
    //! Ends the cancelled entries that are not running; lock held, released
    //! meanwhile.
    void finishCancelled(std::unique_lock<std::mutex>& lock);
    static void finish(Entry& entry, const QString& error);
    void wake();

    const Fallback m_fallback;
    std::thread m_worker;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::list<Entry> m_queue;
    const Entry* m_running{nullptr};
    bool m_stopping{false};
    bool m_ready{false};
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_attention{false}; // a job was cancelled
};

} // namespace announcer
