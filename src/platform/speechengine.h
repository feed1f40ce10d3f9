#pragma once

#include "ispeechsink.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

//! The process's one espeak-ng engine. espeak-ng is not thread-safe and must be
//! initialised once per process, so a single worker thread owns it: it
//! initialises the engine, then synthesises queued utterances one after the
//! other into each utterance's sink. Instance() starts it on first use.
class SpeechEngine {
public:
    //! One queued utterance.
    struct Job {
        std::string voice;                              //!< espeak-ng voice name
        QString text;                                   //!< plain text, never markup
        std::shared_ptr<ISpeechSink> sink;              //!< where the samples go
        std::shared_ptr<std::atomic<bool>> cancel;      //!< set: skip or stop it
        std::function<void(const QString& error)> done; //!< empty error: success
    };

    //! The engine, started on first use; waits until it is initialised.
    static SpeechEngine& Instance();

    ~SpeechEngine();
    SpeechEngine(const SpeechEngine&) = delete;
    SpeechEngine& operator=(const SpeechEngine&) = delete;

    //! Raises ESpeechError when the engine could not be initialised.
    void Require() const;
    //! The engine's native sample rate (16-bit mono). Raises like Require().
    [[nodiscard]] int SampleRate() const;
    //! True when a voice of that name is installed.
    [[nodiscard]] bool HasVoice(const std::string& name) const;
    //! The default audio output, shared by every voice (one stream, played in
    //! queue order). Silent where the machine has no audio device.
    [[nodiscard]] std::shared_ptr<ISpeechSink> DefaultOutput() const { return m_defaultOutput; }

    //! Queues an utterance; returns at once. Raises like Require().
    void Post(Job job);

private:
    SpeechEngine();
    void run();
    void speak(Job& job);

    std::thread m_worker;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    bool m_stopping{false};
    bool m_ready{false};
    std::atomic<bool> m_abortCurrent{false};

    // Fixed once initialisation is done.
    int m_sampleRate{0};
    QString m_initError;
    std::set<std::string> m_voices;
    std::shared_ptr<ISpeechSink> m_defaultOutput;

    // Worker thread only.
    std::string m_currentVoice;
};
