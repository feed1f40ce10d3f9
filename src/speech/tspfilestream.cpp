#include "tspfilestream.h"

#include "ispeechengine.h"
#include "ispeechsink.h"
#include "paths.h"
#include "speecherror.h"

#include <QFile>
#include <QFileInfo>

#include <sndfile.h>
#include <soxr.h>

#include <filesystem>
#include <mutex>
#include <vector>

using namespace announcer;

namespace {

constexpr int SampleRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

bool ValidType(int type) {
    return type >= 4 && type <= 39;
}

} // namespace

//! The open file: a resampler from the engine's rate to the file's, and the
//! wave writer. Shared with queued utterances so it outlives an early Close.
//! The wave is written beside its final name (name + ".part") and takes that
//! name only once complete, so an abandoned or failed file never replaces
//! the one that was there.
class TSpFileStream::File final : public ISpeechSink {
public:
    File(const QString& fileName, int engineRate, int rate, int bits, int channels)
        : m_name{fileName}
        , m_path{Paths::ToFileSystem(fileName)}
        , m_partPath{m_path + u".part"_qs}
        , m_channels{channels} {
        const QFileInfo target(m_path);
        if (target.isDir() || (target.exists() && !target.isWritable()))
            throw ESpeechError(
                QStringLiteral("无法创建文件“%1”：%2")
                    .arg(fileName, target.isDir() ? u"这是一个文件夹"_qs : u"没有写入权限"_qs));
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | (bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
        m_file.reset(sf_open(QFile::encodeName(m_partPath).constData(), SFM_WRITE, &info));
        if (!m_file)
            throw ESpeechError(QStringLiteral("无法创建文件“%1”：%2")
                                   .arg(fileName, QString::fromLocal8Bit(sf_strerror(nullptr))));
        if (engineRate != rate) {
            const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
            const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
            soxr_error_t error = nullptr;
            m_resampler.reset(soxr_create(engineRate, rate, 1, &error, &io, &quality, nullptr));
            if (!m_resampler)
                throw ESpeechError(QStringLiteral("无法转换文件“%1”的采样率：%2")
                                       .arg(fileName, QString::fromUtf8(soxr_strerror(error))));
            m_ratio = double(rate) / engineRate;
        }
    }

    void Begin(int, std::shared_ptr<const SpeechJob>) override {}
    //! Written as it came: delivered at once.
    void End(std::function<void()> delivered) override { delivered(); }

    void Write(std::span<const std::int16_t> samples) override {
        std::lock_guard lock(m_mutex);
        if (!m_file || samples.empty())
            return;
        if (!m_resampler) {
            put(samples);
            return;
        }
        resample(samples.data(), samples.size());
    }

    //! Flushes the resampler and closes the file. keep: the complete file
    //! takes its name; else, or when writing it failed, it is deleted.
    //! Returns the first failure.
    QString Close(bool keep = true) {
        std::lock_guard lock(m_mutex);
        if (!m_file)
            return {};
        if (m_resampler && keep)
            resample(nullptr, 0);
        m_resampler.reset();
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
        if (!keep || !m_error.isEmpty())
            QFile::remove(m_partPath);
        if (!keep || m_error.isEmpty())
            return {};
        return QStringLiteral("无法写入文件“%1”：%2").arg(m_name, m_error);
    }

    [[nodiscard]] bool IsOpen() const {
        std::lock_guard lock(m_mutex);
        return m_file != nullptr;
    }

private:
    // in == nullptr flushes what the resampler still holds.
    void resample(const std::int16_t* in, std::size_t count) {
        m_buffer.resize(static_cast<std::size_t>(double(count) * m_ratio) + 1024);
        std::size_t consumed = 0;
        for (;;) {
            std::size_t used = 0;
            std::size_t made = 0;
            const soxr_error_t error =
                soxr_process(m_resampler.get(), in ? in + consumed : nullptr, count - consumed,
                             &used, m_buffer.data(), m_buffer.size(), &made);
            if (error) {
                fail(QString::fromUtf8(error));
                return;
            }
            consumed += used;
            put({m_buffer.data(), made});
            if (in ? consumed >= count && made < m_buffer.size() : made == 0)
                return;
        }
    }

    void put(std::span<const std::int16_t> samples) {
        // Mono speech goes to every channel of a stereo file.
        const std::int16_t* data = samples.data();
        std::vector<std::int16_t> frames;
        if (m_channels == 2) {
            frames.reserve(samples.size() * 2);
            for (std::int16_t s : samples)
                frames.insert(frames.end(), {s, s});
            data = frames.data();
        }
        const auto items = static_cast<sf_count_t>(samples.size() * std::size_t(m_channels));
        if (items > 0 && sf_write_short(m_file.get(), data, items) != items)
            fail(QString::fromLocal8Bit(sf_strerror(m_file.get())));
    }

    void fail(const QString& error) {
        if (m_error.isEmpty())
            m_error = error;
    }

    struct SfClose {
        void operator()(SNDFILE* f) const { sf_close(f); }
    };
    struct SoxrDelete {
        void operator()(soxr_t s) const { soxr_delete(s); }
    };

    mutable std::mutex m_mutex;
    QString m_name;
    QString m_path;
    QString m_partPath;
    int m_channels;
    double m_ratio{1.0};
    std::unique_ptr<SNDFILE, SfClose> m_file;
    std::unique_ptr<soxr, SoxrDelete> m_resampler;
    std::vector<std::int16_t> m_buffer;
    QString m_error;
};

TSpFileStream::TSpFileStream(ISpeechEngine& engine)
    : m_engine{engine} {}

TSpFileStream::~TSpFileStream() {
    if (m_file)
        m_file->Close();
}

void TSpFileStream::SetFormatType(int type) {
    if (!ValidType(type))
        throw ESpeechError(QStringLiteral("不支持波形格式类型 %1。").arg(type));
    m_formatType = type;
}

int TSpFileStream::SampleRate() const noexcept {
    return SampleRates[(m_formatType - 4) / 4];
}

int TSpFileStream::BitsPerSample() const noexcept {
    return (m_formatType - 4) % 4 < 2 ? 8 : 16;
}

int TSpFileStream::Channels() const noexcept {
    return (m_formatType - 4) % 2 == 0 ? 1 : 2;
}

void TSpFileStream::Open(const QString& fileName, int mode, bool doEvents) {
    if (mode != ModeCreateForWrite)
        throw ESpeechError(QStringLiteral("不支持文件模式 %1。").arg(mode));
    if (doEvents)
        throw ESpeechError(QStringLiteral("语音事件不能写入波形文件。"));
    const int engineRate = m_engine.SampleRate();
    if (m_file) {
        m_file->Close();
        m_file.reset();
    }
    m_file =
        std::make_shared<File>(fileName, engineRate, SampleRate(), BitsPerSample(), Channels());
}

void TSpFileStream::Close() {
    if (!m_file)
        return;
    const std::shared_ptr<File> file = std::move(m_file);
    const QString error = file->Close();
    if (!error.isEmpty())
        throw ESpeechError(error);
}

void TSpFileStream::Discard() {
    if (!m_file)
        return;
    const std::shared_ptr<File> file = std::move(m_file);
    (void)file->Close(false);
}

bool TSpFileStream::IsOpen() const {
    return m_file && m_file->IsOpen();
}

std::shared_ptr<ISpeechSink> TSpFileStream::Sink() const {
    return m_file;
}
