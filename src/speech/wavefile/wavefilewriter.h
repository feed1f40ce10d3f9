// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "iwavefile.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

struct sf_private_tag;
struct soxr;

namespace announcer {

//! A wave file written with libsndfile, its samples resampled with soxr from
//! each utterance's rate (Begin) to the file's. It is written under its name + ".part"
//! and renamed over its name at Close, so that a file of that name is
//! replaced in one step, and only by a complete file.
//!
//! Call order: as IWaveFile; Write may come from any thread, Close from
//! another (calls are serialised).
class WaveFileWriter final : public IWaveFile {
public:
    //! Creates the file, for samples at engineRate until an utterance says
    //! otherwise. Raises ESpeechError naming fileName when it is a folder,
    //! cannot be written, or the resampler cannot be made.
    WaveFileWriter(const QString& fileName, int engineRate, const Format& format);
    ~WaveFileWriter() override;
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    //! Samples come at sampleRate from now on: what the resampler holds of
    //! the rate before is written first.
    void begin(int sampleRate, std::shared_ptr<const SpeechJob> job) override;
    void write(std::span<const std::int16_t> samples) override;
    //! Written as it came: delivered at once.
    void end(std::function<void()> delivered) override;

    QString Close(bool keep = true) override;
    [[nodiscard]] bool isOpen() const override;

private:
    //! Resamples from rate to the file's rate from now on (none where they
    //! are the same). Returns soxr's error, if any.
    QString setInputRate(int rate);
    // in == nullptr flushes what the resampler still holds.
    void resample(const std::int16_t* in, std::size_t count);
    void put(std::span<const std::int16_t> samples);
    void fail(const QString& error);

    struct SfClose {
        void operator()(sf_private_tag* f) const;
    };
    struct SoxrDelete {
        void operator()(soxr* s) const;
    };

    mutable std::mutex m_mutex;
    QString m_name;
    QString m_path;
    QString m_partPath;
    int m_channels;
    int m_fileRate;
    int m_inputRate{0};
    double m_ratio{1.0};
    std::unique_ptr<sf_private_tag, SfClose> m_file;
    std::unique_ptr<soxr, SoxrDelete> m_resampler;
    std::vector<std::int16_t> m_buffer;
    QString m_error;
};

} // namespace announcer
