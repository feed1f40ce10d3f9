// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiodevicesink.h"

#include "pulsestream.h"
#include "speechjob.h"
#include "speechlog.h"

#include <pcaudiolib/audio.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace announcer {

namespace {

//! The system's output: a stream of our own where a PulseAudio (or PipeWire)
//! server runs, else pcaudiolib (ALSA, then OSS); the default unless a
//! device is set. Connected on each Open.
class SystemPcmDevice final : public IPcmDevice {
public:
    // Runs on the player thread while SetDevice() may come from another. The name is copied under
    // the lock, which is released before the device is opened, so SetDevice() does not wait for a
    // slow open.
    bool Open(int sampleRate) override {
        std::string wanted;
        {
            const std::lock_guard lock(m_nameMutex);
            wanted = m_wanted;
        }
        if (openAs(wanted, sampleRate))
            return true;
        if (wanted.empty())
            return false;
        qCInfo(lcSpeech).noquote() << "The sound output" << QString::fromStdString(wanted)
                                   << "could not be opened; speech plays on the default";
        // m_wanted stays as it was, so the next Open tries the chosen device again.
        return openAs({}, sampleRate);
    }
    void SetDevice(const std::string& name) override {
        const std::lock_guard lock(m_nameMutex);
        m_wanted = name;
    }
    bool Write(std::span<const std::int16_t> samples) override {
        // At most one output is in use: a sound server's stream goes first wherever both pointers
        // are set, since m_pcaudio may be left from an earlier Open.
        if (m_pulse)
            return m_pulse->Write(samples);
        return audio_object_write(m_pcaudio.get(), samples.data(), samples.size_bytes()) == 0;
    }
    void Drain() override {
        if (m_pulse)
            m_pulse->Drain();
        else if (m_pcaudio)
            audio_object_drain(m_pcaudio.get());
    }
    void Flush() override {
        if (m_pulse)
            m_pulse->Flush();
        else if (m_pcaudio)
            audio_object_flush(m_pcaudio.get());
    }
    // The stream is destroyed, but the pcaudiolib object is only closed, and openAs() opens it
    // again if the name is the same.
    void Close() override {
        if (m_pulse)
            m_pulse.reset();
        else if (m_pcaudio)
            audio_object_close(m_pcaudio.get());
    }

private:
    bool openAs(const std::string& name, int sampleRate) {
        m_pulse = PulseStream::Open(name, sampleRate);
        if (m_pulse)
            return true;
        // No sound server, or it has no such sink (the name may be an ALSA
        // device's): pcaudiolib, as espeak-ng plays.
        if (m_pcaudio && name != m_pcaudioName)
            m_pcaudio.reset();
        if (!m_pcaudio) {
            // A null device name asks pcaudiolib for its default.
            m_pcaudio.reset(create_audio_device_object(name.empty() ? nullptr : name.c_str(),
                                                       "announcer", "Speech"));
            m_pcaudioName = name;
        }
        return m_pcaudio && audio_object_open(m_pcaudio.get(), AUDIO_OBJECT_FORMAT_S16LE,
                                              static_cast<std::uint32_t>(sampleRate), 1) == 0;
    }

    std::unique_ptr<PulseStream> m_pulse; //!< the open stream, when on a sound server
    std::unique_ptr<audio_object, void (*)(audio_object*)> m_pcaudio{nullptr,
                                                                     &audio_object_destroy};
    std::string m_pcaudioName; //!< what m_pcaudio was made for
    std::mutex m_nameMutex;
    std::string m_wanted; //!< what the next Open opens
};

// The player hands the device 50 ms at a time, so a cancel is heard that soon.
constexpr int ChunksPerSecond = 20;

} // namespace

// The thread starts in the body, when the mutex, the queue and the device that play() uses have
// all been made.
TAudioDeviceSink::TAudioDeviceSink(std::unique_ptr<IPcmDevice> device)
    : m_device{device ? std::move(device) : SystemDevice()} {
    m_player = std::thread([this] { play(); });
}

std::unique_ptr<IPcmDevice> TAudioDeviceSink::SystemDevice() {
    return std::make_unique<SystemPcmDevice>();
}

void TAudioDeviceSink::SetDevice(const std::string& name) {
    m_device->SetDevice(name);
}

std::string TAudioDeviceSink::PcAudioName(const QString& mediaDeviceName) {
    // "alsa/hw:0" gives "hw:0"; a prefix with nothing after it gives the empty name, the default.
    for (const QString& prefix : {u"pulse/"_qs, u"pipewire/"_qs, u"alsa/"_qs}) {
        if (mediaDeviceName.startsWith(prefix) && mediaDeviceName.size() > prefix.size())
            return mediaDeviceName.mid(prefix.size()).toStdString();
    }
    return {};
}

TAudioDeviceSink::~TAudioDeviceSink() {
    {
        // Set under the lock, so that the player cannot check the flag, miss the notification and
        // then sleep on.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_player.join();
}

// Queues a new utterance, which may have no job. Write() and End() act on the last one queued, so
// an utterance has to be ended before the next begins.
void TAudioDeviceSink::Begin(int sampleRate, std::shared_ptr<const SpeechJob> job) {
    {
        std::lock_guard lock(m_mutex);
        Utterance u;
        u.rate = sampleRate;
        u.job = std::move(job);
        m_queue.push_back(std::move(u));
        m_rate = sampleRate;
    }
    m_changed.notify_all();
}

void TAudioDeviceSink::Write(std::span<const std::int16_t> samples) {
    if (samples.empty())
        return;
    {
        std::lock_guard lock(m_mutex);
        // Samples outside a Begin and End pair belong to no utterance and are dropped. Those
        // accepted are copied, so the caller's buffer is free again on return.
        if (m_queue.empty() || m_queue.back().ended)
            return;
        m_queue.back().blocks.emplace_back(samples.begin(), samples.end());
        m_queuedSamples += samples.size();
    }
    m_changed.notify_all();
}

void TAudioDeviceSink::End(std::function<void()> delivered) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_queue.empty() && !m_queue.back().ended) {
            m_queue.back().ended = true;
            m_queue.back().delivered = std::move(delivered);
            // A moved-from std::function has no defined content; cleared, it tells the test below
            // that the utterance has taken the callback. The player thread then calls it, while
            // without an utterance it runs here on the caller's thread, after the lock is
            // released.
            delivered = nullptr;
        }
    }
    m_changed.notify_all();
    if (delivered) // End without Begin: nothing to play
        delivered();
}

double TAudioDeviceSink::Backlog() const {
    std::lock_guard lock(m_mutex);
    // Seconds not yet handed to the device, at the rate of the latest Begin: 44100 samples at
    // 22050 Hz are 2.0. Before the first Begin the rate is 0 and so is the result.
    return m_rate > 0 ? double(m_queuedSamples) / m_rate : 0.0;
}

// Takes up to 50 ms from the front of the utterance, across blocks if need be, without waiting for
// a full chunk. The caller holds m_mutex. At 22050 Hz the most is 1102 samples: blocks of 1000 and
// 500 give first 1000 + 102, leaving offset at 102, then the remaining 398.
std::vector<std::int16_t> TAudioDeviceSink::takeChunk(Utterance& u) {
    // At least one sample, or a rate below 20 would give empty chunks and the blocks would never
    // run out.
    const std::size_t most = std::max(1, u.rate / ChunksPerSecond);
    std::vector<std::int16_t> chunk;
    while (!u.blocks.empty() && chunk.size() < most) {
        const std::vector<std::int16_t>& block = u.blocks.front();
        const std::size_t n = std::min(most - chunk.size(), block.size() - u.offset);
        const auto from = block.begin() + static_cast<std::ptrdiff_t>(u.offset);
        chunk.insert(chunk.end(), from, from + static_cast<std::ptrdiff_t>(n));
        u.offset += n;
        if (u.offset == block.size()) {
            u.blocks.pop_front();
            u.offset = 0;
        }
    }
    m_queuedSamples -= chunk.size();
    return chunk;
}

// The player thread's loop. It holds m_mutex while it looks at the queue and lets go of it around
// device calls and callbacks, so Begin(), Write() and End() do not wait for playback. Each round
// finishes the front utterance or plays one chunk of it.
void TAudioDeviceSink::play() {
    int openRate = 0; // the rate the device is open at; 0: closed
    // Called with m_mutex released, as draining lasts until the device has played what it holds.
    const auto close = [&](bool flush) {
        if (!openRate)
            return;
        if (flush)
            m_device->Flush();
        else
            m_device->Drain();
        m_device->Close();
        openRate = 0;
    };

    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] {
            if (m_stopping)
                return true;
            if (m_queue.empty())
                return false;
            const Utterance& u = m_queue.front();
            // An ended utterance counts even without samples, since its callback is still due.
            return u.ended || !u.blocks.empty() || (u.job && u.job->Cancelled());
        });
        if (m_stopping)
            break;
        // Only this thread removes utterances, so u stays valid while unlocked.
        Utterance& u = m_queue.front();
        const bool cancelled = u.job && u.job->Cancelled();
        if (cancelled || (u.ended && u.blocks.empty())) {
            if (!u.ended) {
                // Cancelled while still being rendered: what comes later is dropped.
                u.dropping = true;
                for (const auto& block : u.blocks)
                    m_queuedSamples -= block.size();
                // takeChunk() has already deducted the played part of the first block. With 400 of
                // 1000 samples played the count holds 600: minus 1000, plus 400, leaves 0. The
                // unsigned count may wrap in between and comes back.
                m_queuedSamples += u.offset;
                u.blocks.clear();
                u.offset = 0;
                lock.unlock();
                close(true);
                lock.lock();
                // The utterance stays in the queue until End(), so that late samples and the
                // callback still find it. The next round then removes it, along with whatever was
                // written meanwhile.
                m_changed.wait(lock, [&] { return m_stopping || u.ended; });
                if (m_stopping)
                    break;
                continue;
            }
            for (const auto& block : u.blocks)
                m_queuedSamples -= block.size();
            m_queuedSamples += u.offset;
            // Moved out before the pop destroys the utterance, then called without the lock, so
            // that it may use the sink.
            std::function<void()> delivered = std::move(u.delivered);
            m_queue.pop_front();
            const bool more = !m_queue.empty();
            lock.unlock();
            // Between utterances the device stays open; it is drained and
            // closed when nothing follows, and flushed when cancelled.
            if (cancelled || !more)
                close(cancelled);
            if (delivered)
                delivered();
            lock.lock();
            continue;
        }

        // There is at least one block here, and Write() queues no empty ones, so the chunk has
        // samples.
        const std::vector<std::int16_t> chunk = takeChunk(u);
        const int rate = u.rate;
        const bool dropping = u.dropping;
        lock.unlock();
        bool failed = false;
        if (!dropping) {
            if (openRate != rate) {
                // A device is open at one rate only: going from 22050 to 16000 Hz, the old sound
                // is played out before the device opens anew.
                close(false);
                if (m_device->Open(rate)) {
                    openRate = rate;
                } else {
                    qCInfo(lcSpeech) << "Not heard: no audio output could be opened";
                    failed = true;
                }
            }
            // After a failed Open openRate is 0, so nothing is written.
            if (openRate && !m_device->Write(chunk)) {
                // The device went away mid-utterance: drop the rest of it.
                qCInfo(lcSpeech)
                    << "The rest of the utterance is not heard: the audio output failed";
                m_device->Close();
                openRate = 0;
                failed = true;
            }
        }
        lock.lock();
        // From now on chunks are taken and thrown away without delay, so the backlog still shrinks
        // and the utterance still reaches its callback. The next utterance tries the device
        // afresh.
        if (failed)
            u.dropping = true;
    }

    // Stopping: nothing more is heard; every utterance left ends now.
    std::deque<Utterance> rest;
    // Both ways out of the loop arrive with the lock held. The swap empties the queue under it,
    // and the callbacks run after its release, before the destructor's join() returns.
    rest.swap(m_queue);
    m_queuedSamples = 0;
    lock.unlock();
    close(true);
    for (Utterance& u : rest)
        if (u.delivered)
            u.delivered();
}

} // namespace announcer
