// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isoundrecorder.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace announcer {

class PcmCapture;
class PcmPlayer;
class PcmRecorder;

//! The recorder over the sound output layer: PcmRecorder captures 16-bit
//! mono samples at Rate, held in memory as the take; PcmPlayer plays it
//! back; libsndfile writes it as a 16-bit PCM wave file.
//!
//! The recorder's and the player's threads hand what they report to the GUI
//! thread as queued calls; a report about a recording or a listening that
//! has ended since is dropped.
class SoundRecorder final : public ISoundRecorder {
    Q_OBJECT
public:
    static constexpr int Rate = 48'000;

    //! captures: inputs in place of the system's, tried in order (tests).
    explicit SoundRecorder(std::vector<std::shared_ptr<PcmCapture>> captures = {});
    ~SoundRecorder() override;

    void record() override;
    void stop() override;
    void listen(const QString& output) override;
    QString save(const QString& fileName) override;

    [[nodiscard]] State state() const override { return m_state; }
    [[nodiscard]] double length() const override;
    [[nodiscard]] QString source() const override { return m_source; }

private:
    using Take = std::vector<std::int16_t>;

    //! On the recorder's thread: frames captured.
    void captured(const std::int16_t* frames, std::size_t count);
    void setState(State state);
    //! Ends the recording or listening under way without a word.
    void end();

    std::unique_ptr<PcmRecorder> m_recorder;
    std::unique_ptr<PcmPlayer> m_player; //!< made at the first listen
    std::shared_ptr<Take> m_take{std::make_shared<Take>()};
    mutable std::mutex m_takeMutex; //!< m_take's samples, while recording
    // The recorder's thread only, while recording.
    std::int16_t m_peak{0};
    std::size_t m_sincePeak{0};
    bool m_full{false};

    std::uint64_t m_serial{0}; //!< counts the recordings and listenings begun
    State m_state{State::Idle};
    QString m_source;
};

} // namespace announcer
