// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiodevicesink.h"

#include "pcmplayer.h"
#include "pcmsource.h"
#include "speechjob.h"
#include "speechlog.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace announcer {

namespace {

// What the output holds ahead of the speakers. A writer that wakes this late
// still finds sound queued; at 60 ms a loaded machine was heard to drop out
// for 30-100 ms at a time. A cancel flushes it, so it does not delay silence.
constexpr std::uint64_t BufferUsec = 200'000;
// Playback starts once this much is written; speech arrives faster than real
// time, so the first write starts it.
constexpr std::uint64_t PrebufferUsec = 20'000;

void log(AudioLogLevel level, const std::string& line) {
    if (level == AudioLogLevel::Debug)
        qCDebug(lcSpeech).noquote() << QString::fromStdString(line);
    else
        qCInfo(lcSpeech).noquote() << QString::fromStdString(line);
}

} // namespace

//! One utterance as a track: the samples the engine wrote, taken by the
//! player as it plays them. Written on the engine's thread, read on the
//! player's.
class AudioDeviceSink::Utterance final : public PcmSource {
public:
    Utterance(int rate, std::shared_ptr<const SpeechJob> job,
              std::shared_ptr<std::atomic<long long>> queued)
        : m_rate{rate}
        , m_job{std::move(job)}
        , m_queued{std::move(queued)} {}

    [[nodiscard]] PcmFormat format() const override {
        return {PcmFormat::Sample::Int16, m_rate, 1};
    }
    Read read(void* buffer, std::size_t frames) override {
        const std::lock_guard lock(m_mutex);
        auto* out = static_cast<std::int16_t*>(buffer);
        std::size_t taken = 0;
        while (taken < frames && !m_blocks.empty()) {
            const std::vector<std::int16_t>& block = m_blocks.front();
            const std::size_t n = std::min(frames - taken, block.size() - m_offset);
            std::memcpy(out + taken, block.data() + m_offset, n * sizeof(std::int16_t));
            taken += n;
            m_offset += n;
            if (m_offset == block.size()) {
                m_blocks.pop_front();
                m_offset = 0;
            }
        }
        *m_queued -= static_cast<long long>(taken);
        return {taken, taken == 0 && m_ended};
    }
    [[nodiscard]] bool cancellable() const override { return m_job != nullptr; }
    [[nodiscard]] bool cancelled() const override { return m_job && m_job->cancelled(); }

    //! False once the utterance is over (ended, or dropped).
    bool append(std::span<const std::int16_t> samples) {
        const std::lock_guard lock(m_mutex);
        if (m_ended || m_finished)
            return false;
        m_blocks.emplace_back(samples.begin(), samples.end());
        *m_queued += static_cast<long long>(samples.size());
        return true;
    }
    //! The engine's end: delivered runs once the player is done with it too.
    void end(std::function<void()> delivered) {
        {
            const std::lock_guard lock(m_mutex);
            m_ended = true;
            if (!m_finished) {
                m_delivered = std::move(delivered);
                return;
            }
        }
        if (delivered)
            delivered();
    }
    //! The player's end: heard, or dropped.
    void finished() {
        std::function<void()> delivered;
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
            for (const auto& block : m_blocks)
                *m_queued -= static_cast<long long>(block.size());
            *m_queued += static_cast<long long>(m_offset);
            m_blocks.clear();
            m_offset = 0;
            delivered = std::move(m_delivered);
        }
        if (delivered)
            delivered();
    }

private:
    const int m_rate;
    const std::shared_ptr<const SpeechJob> m_job;
    const std::shared_ptr<std::atomic<long long>> m_queued;
    std::mutex m_mutex;
    std::deque<std::vector<std::int16_t>> m_blocks;
    std::size_t m_offset{0}; // samples of the first block already taken
    bool m_ended{false};
    bool m_finished{false};
    std::function<void()> m_delivered;
};

AudioDeviceSink::AudioDeviceSink(std::shared_ptr<PcmOutput> output) {
    PcmPlayer::Options options;
    options.streamName = "Speech";
    options.bufferUsec = BufferUsec;
    options.prebufferUsec = PrebufferUsec;
    options.playsOnWithoutOutput = false;
    options.log = &log;
    options.output = std::move(output);
    m_player = std::make_unique<PcmPlayer>(options);
}

AudioDeviceSink::~AudioDeviceSink() {
    m_player.reset();
}

void AudioDeviceSink::setDevice(const std::string& outputName) {
    m_player->setOutput(outputName);
}

void AudioDeviceSink::begin(int sampleRate, std::shared_ptr<const SpeechJob> job) {
    auto utterance = std::make_shared<Utterance>(sampleRate, std::move(job), m_queued);
    m_rate = sampleRate;
    {
        const std::lock_guard lock(m_mutex);
        m_current = utterance;
    }
    PcmPlayer::Track track;
    track.source = utterance;
    track.onNoOutput = [](const std::string& why) {
        qCInfo(lcSpeech).noquote() << "Not heard:" << QString::fromStdString(why);
    };
    track.onFinished = [weak = std::weak_ptr<Utterance>(utterance)](PcmPlayer::Outcome,
                                                                    std::int64_t) {
        if (const auto u = weak.lock())
            u->finished();
    };
    m_player->enqueue(std::move(track));
}

void AudioDeviceSink::write(std::span<const std::int16_t> samples) {
    if (samples.empty())
        return;
    std::shared_ptr<Utterance> current;
    {
        const std::lock_guard lock(m_mutex);
        current = m_current;
    }
    if (current && current->append(samples))
        m_player->wake();
}

void AudioDeviceSink::end(std::function<void()> delivered) {
    std::shared_ptr<Utterance> current;
    {
        const std::lock_guard lock(m_mutex);
        current = std::exchange(m_current, nullptr);
    }
    if (!current) { // End without Begin: nothing to play
        if (delivered)
            delivered();
        return;
    }
    current->end(std::move(delivered));
    m_player->wake();
}

double AudioDeviceSink::backlog() const {
    const int rate = m_rate;
    return rate > 0 ? double(std::max(0LL, m_queued->load())) / rate : 0.0;
}

} // namespace announcer
