// SPDX-License-Identifier: GPL-3.0-or-later
#include "wavefilewriter.h"

#include "paths.h"
#include "speecherror.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sndfile.h>
#include <soxr.h>

#include <filesystem>

namespace announcer {

void WaveFileWriter::SfClose::operator()(SNDFILE* f) const {
    sf_close(f);
}

void WaveFileWriter::SoxrDelete::operator()(soxr_t s) const {
    soxr_delete(s);
}

WaveFileWriter::WaveFileWriter(const QString& fileName, int engineRate, const Format& format)
    : m_name{fileName}
    , m_path{Paths::toFileSystem(fileName)}
    , m_partPath{m_path + u".part"_qs}
    , m_channels{format.channels}
    , m_fileRate{format.sampleRate} {
    // Checked up front because the samples go to the part file: opening that would succeed even if
    // the target were a folder or write-protected, and the trouble would show only after
    // everything had been rendered.
    const QFileInfo target(m_path);
    if (target.isDir() || (target.exists() && !target.isWritable()))
        throw ESpeechError(
            QCoreApplication::translate("announcer::WaveFileWriter", "无法创建文件“%1”：%2")
                .arg(fileName, target.isDir() ? QCoreApplication::translate(
                                                    "announcer::WaveFileWriter", "这是一个文件夹")
                                              : QCoreApplication::translate(
                                                    "announcer::WaveFileWriter", "没有写入权限")));
    SF_INFO info{};
    info.samplerate = format.sampleRate;
    info.channels = format.channels;
    info.format = SF_FORMAT_WAV | (format.bitsPerSample == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    m_file.reset(sf_open(QFile::encodeName(m_partPath).constData(), SFM_WRITE, &info));
    // With no handle to ask, sf_strerror(nullptr) gives the error of the failed open.
    if (!m_file) {
        // On a full disk the file is made but its header cannot be written.
        const QString error = QString::fromLocal8Bit(sf_strerror(nullptr));
        QFile::remove(m_partPath);
        throw ESpeechError(
            QCoreApplication::translate("announcer::WaveFileWriter", "无法创建文件“%1”：%2")
                .arg(fileName, error));
    }
    if (const QString error = setInputRate(engineRate); !error.isEmpty()) {
        // The handle is closed before the removal, since Windows does not delete a file that is
        // still open.
        m_file.reset();
        QFile::remove(m_partPath);
        throw ESpeechError(
            QCoreApplication::translate("announcer::WaveFileWriter", "无法转换文件“%1”的采样率：%2")
                .arg(fileName, error));
    }
}

WaveFileWriter::~WaveFileWriter() = default;

// Prepares conversion from rate to the file's rate and drops the previous resampler with whatever
// it still holds, so callers flush first. Equal rates need no resampler, and write() then passes
// samples straight through.
QString WaveFileWriter::setInputRate(int rate) {
    m_inputRate = rate;
    m_resampler.reset();
    m_ratio = 1.0;
    if (rate == m_fileRate)
        return {};
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    // One channel, because the input is mono; put() duplicates samples for stereo only after
    // conversion.
    m_resampler.reset(soxr_create(rate, m_fileRate, 1, &error, &io, &quality, nullptr));
    if (!m_resampler)
        return QString::fromUtf8(soxr_strerror(error));
    // Output samples per input sample: 22050 Hz into a 44100 Hz file gives 2.0. resample() sizes
    // its buffer by it.
    m_ratio = double(m_fileRate) / rate;
    return {};
}

void WaveFileWriter::begin(int sampleRate, std::shared_ptr<const SpeechJob>) {
    std::lock_guard lock(m_mutex);
    if (!m_file || sampleRate <= 0 || sampleRate == m_inputRate)
        return;
    // The resampler holds back the last samples of the old rate; without this flush they would be
    // lost when setInputRate() replaces it.
    if (m_resampler)
        resample(nullptr, 0);
    // After a failure here no resampler exists, so later samples are written unconverted, but the
    // recorded error makes Close remove the part file rather than publish it.
    if (const QString error = setInputRate(sampleRate); !error.isEmpty())
        fail(QCoreApplication::translate("announcer::WaveFileWriter", "无法转换采样率 %1：%2")
                 .arg(sampleRate)
                 .arg(error));
}

// write() has already handed the samples over by the time it returns, so there is nothing to wait
// for. The callback runs without the lock held.
void WaveFileWriter::end(std::function<void()> delivered) {
    if (delivered)
        delivered();
}

void WaveFileWriter::write(std::span<const std::int16_t> samples) {
    std::lock_guard lock(m_mutex);
    if (!m_file || samples.empty())
        return;
    if (!m_resampler) {
        put(samples);
        return;
    }
    resample(samples.data(), samples.size());
}

// The steps depend on their order: flush the resampler into the file, close the file, then rename
// it. A later call finds no file and returns empty, and a begin() or write() arriving after it is
// ignored.
QString WaveFileWriter::Close(bool keep) {
    std::lock_guard lock(m_mutex);
    if (!m_file)
        return {};
    if (m_resampler && keep)
        resample(nullptr, 0);
    m_resampler.reset();
    // release() keeps the deleter from closing the handle a second time and makes the result of
    // sf_close available, as closing can itself fail.
    const int result = sf_close(m_file.release());
    if (m_error.isEmpty() && result != 0)
        m_error = QString::fromLocal8Bit(sf_error_number(result));
    if (keep && m_error.isEmpty()) {
        // Replaces a file of that name in one step.
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(m_partPath.toStdU16String()),
                                std::filesystem::path(m_path.toStdU16String()), error);
        if (error)
            m_error = QString::fromStdString(error.message());
    }
    // Also covers a failed rename, so the part file is not left behind on any failure.
    if (!keep || !m_error.isEmpty())
        QFile::remove(m_partPath);
    if (!keep || m_error.isEmpty())
        return {};
    return QCoreApplication::translate("announcer::WaveFileWriter", "无法写入文件“%1”：%2")
        .arg(m_name, m_error);
}

bool WaveFileWriter::isOpen() const {
    std::lock_guard lock(m_mutex);
    return m_file != nullptr;
}

// Converts count samples and writes the result; a null in means end of input and drains what the
// resampler still holds. After that it takes no further input, so both callers that flush drop it
// right away.
void WaveFileWriter::resample(const std::int16_t* in, std::size_t count) {
    // An estimate with headroom: 1000 samples at ratio 2.0 give room for 3024. The loop below
    // copes if more comes out.
    m_buffer.resize(static_cast<std::size_t>(double(count) * m_ratio) + 1024);
    std::size_t consumed = 0;
    for (;;) {
        std::size_t used = 0;
        std::size_t made = 0;
        const soxr_error_t error =
            soxr_process(m_resampler.get(), in ? in + consumed : nullptr, count - consumed, &used,
                         m_buffer.data(), m_buffer.size(), &made);
        if (error) {
            fail(QString::fromUtf8(error));
            return;
        }
        consumed += used;
        put({m_buffer.data(), made});
        // With input, finished once all of it is consumed and the buffer was not filled, since a
        // full buffer may mean more output is waiting. When draining, finished once a call yields
        // nothing.
        if (in ? consumed >= count && made < m_buffer.size() : made == 0)
            return;
    }
}

void WaveFileWriter::put(std::span<const std::int16_t> samples) {
    // Mono speech goes to every channel of a stereo file.
    const std::int16_t* data = samples.data();
    // Declared outside the branch because data points into it until the write below.
    std::vector<std::int16_t> frames;
    if (m_channels == 2) {
        frames.reserve(samples.size() * 2);
        for (std::int16_t s : samples)
            frames.insert(frames.end(), {s, s});
        data = frames.data();
    }
    // libsndfile counts single values here, not frames: 3 mono samples become 6 items in a stereo
    // file. It also converts them to 8 bits where the file's format asks for that.
    const auto items = static_cast<sf_count_t>(samples.size() * std::size_t(m_channels));
    if (items > 0 && sf_write_short(m_file.get(), data, items) != items)
        fail(QString::fromLocal8Bit(sf_strerror(m_file.get())));
}

// Keeps the first failure, as later ones are often only its consequences. Nothing is thrown while
// rendering; the text comes out of Close.
void WaveFileWriter::fail(const QString& error) {
    if (m_error.isEmpty())
        m_error = error;
}

} // namespace announcer
