// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundrecorder.h"

#include "medialog.h"
#include "paths.h"
#include "pcmcapture.h"
#include "pcmplayer.h"
#include "pcmrecorder.h"
#include "pcmsource.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <sndfile.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace announcer {

namespace {

// Capture and playback share this format and save() writes the same one. A frame is a single
// 16-bit sample, so the sizes of a take count frames directly.
constexpr PcmFormat TakeFormat{PcmFormat::Sample::Int16, SoundRecorder::Rate, 1};
constexpr std::size_t MaxFrames = std::size_t(ISoundRecorder::MaxSeconds) * SoundRecorder::Rate;
// The level is told once per this many frames (50 ms).
constexpr std::size_t LevelFrames = SoundRecorder::Rate / 20;

void log(AudioLogLevel level, const std::string& line) {
    if (level == AudioLogLevel::Debug)
        qCDebug(lcMedia).noquote() << QString::fromStdString(line);
    else
        qCInfo(lcMedia).noquote() << QString::fromStdString(line);
}

ISoundRecorder::Problem problemOf(PcmCapture::Failure failure) {
    switch (failure) {
    case PcmCapture::Failure::NoAnswer:
        return ISoundRecorder::Problem::NoAnswer;
    case PcmCapture::Failure::Refused:
        return ISoundRecorder::Problem::Busy;
    case PcmCapture::Failure::Lost:
        return ISoundRecorder::Problem::Lost;
    case PcmCapture::Failure::None:
    case PcmCapture::Failure::NoServer:
    case PcmCapture::Failure::NoSource:
        break;
    }
    return ISoundRecorder::Problem::NoSource;
}

//! The take as a track: it stays as it is while it plays (a new recording
//! makes a take of its own).
class TakeSource final : public PcmSource {
public:
    explicit TakeSource(std::shared_ptr<const std::vector<std::int16_t>> take)
        : m_take{std::move(take)} {}

    [[nodiscard]] PcmFormat format() const override { return TakeFormat; }
    Read read(void* buffer, std::size_t frames) override {
        // read() and seek() both keep m_at within the take, so the subtraction cannot wrap. With
        // 1000 samples, m_at at 900 and 480 frames asked for, 100 are copied and the end is told
        // along with them, not by an empty read afterwards.
        const std::size_t count = std::min(frames, m_take->size() - m_at);
        std::memcpy(buffer, m_take->data() + m_at, count * sizeof(std::int16_t));
        m_at += count;
        return {count, m_at == m_take->size()};
    }
    bool seek(std::int64_t frame) override {
        // Negative frames are turned away before the cast could make them huge. A frame equal to
        // the size is allowed: it is the end, where the next read gives nothing.
        if (frame < 0 || std::size_t(frame) > m_take->size())
            return false;
        m_at = std::size_t(frame);
        return true;
    }

private:
    std::shared_ptr<const std::vector<std::int16_t>> m_take;
    std::size_t m_at{0};
};

struct SfClose {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

SoundRecorder::SoundRecorder(std::vector<std::shared_ptr<PcmCapture>> captures) {
    PcmRecorder::Options options;
    options.log = &log;
    options.captures = std::move(captures);
    m_recorder = std::make_unique<PcmRecorder>(std::move(options));
}

// Members are destroyed in reverse order of declaration, which would take the take and its mutex
// away before the recorder whose callback uses them. So the recorder and the player go here,
// first.
SoundRecorder::~SoundRecorder() {
    m_recorder.reset();
    m_player.reset();
}

double SoundRecorder::length() const {
    const std::lock_guard lock(m_takeMutex);
    return double(m_take->size()) / Rate;
}

void SoundRecorder::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

// The serial is raised first: what either thread has queued until now carries the old number and
// is dropped when it runs. A caller that begins something new must read m_serial after this call,
// and set the state itself.
void SoundRecorder::end() {
    ++m_serial;
    m_recorder->stop();
    if (m_player)
        m_player->dropAll();
}

void SoundRecorder::record() {
    end();
    {
        const std::lock_guard lock(m_takeMutex);
        // A new vector, not a cleared one: the player may still hold the old take through its
        // TakeSource.
        m_take = std::make_shared<Take>();
    }
    m_peak = 0;
    m_sincePeak = 0;
    m_full = false;
    m_source.clear();
    const std::uint64_t serial = m_serial;
    PcmRecorder::Callbacks callbacks;
    callbacks.onStarted = [this, serial](const std::string& source) {
        QMetaObject::invokeMethod(
            this,
            [this, serial, text = QString::fromStdString(source)] {
                if (serial != m_serial)
                    return;
                m_source = text;
                setState(State::Recording);
            },
            Qt::QueuedConnection);
    };
    callbacks.onFrames = [this, serial](const void* frames, std::size_t count) {
        captured(static_cast<const std::int16_t*>(frames), count);
        // A report goes out once at least 2,400 frames (48,000 / 20) have gathered, or at once
        // when the take is full. Blocks that arrive after that queue further reports, but the
        // first one's stop() changes m_serial and the rest are dropped.
        if (m_sincePeak >= LevelFrames || m_full) {
            const double peak = m_peak / 32768.0;
            m_peak = 0;
            m_sincePeak = 0;
            // length() locks m_takeMutex, which is not recursive; captured() has let it go by now.
            const double seconds = length();
            QMetaObject::invokeMethod(
                this,
                [this, serial, peak, seconds, full = m_full] {
                    if (serial != m_serial)
                        return;
                    Q_EMIT levelChanged(peak, seconds);
                    if (full) {
                        // stop() comes first, so that the state is Idle when the problem is told.
                        stop();
                        Q_EMIT problem(Problem::Limit);
                    }
                },
                Qt::QueuedConnection);
        }
    };
    callbacks.onFailed = [this, serial](PcmCapture::Failure failure) {
        QMetaObject::invokeMethod(
            this,
            [this, serial, failure] {
                if (serial != m_serial)
                    return;
                end();
                setState(State::Idle);
                Q_EMIT problem(problemOf(failure));
            },
            Qt::QueuedConnection);
    };
    setState(State::Starting);
    Q_EMIT levelChanged(0, 0);
    m_recorder->start(TakeFormat, std::move(callbacks));
}

void SoundRecorder::captured(const std::int16_t* frames, std::size_t count) {
    if (m_full)
        return;
    {
        const std::lock_guard lock(m_takeMutex);
        // The take never exceeds MaxFrames, so the subtraction cannot wrap. With room for 100
        // frames and a block of 480, the first 100 are kept, m_full is set and later blocks are
        // ignored.
        count = std::min(count, MaxFrames - m_take->size());
        m_take->insert(m_take->end(), frames, frames + count);
        m_full = m_take->size() >= MaxFrames;
    }
    // The magnitude of -32768 is 32768, which does not fit in 16 bits and would turn negative, so
    // it counts as 32767. Only the samples kept are measured.
    for (std::size_t i = 0; i < count; ++i)
        m_peak = std::max<std::int16_t>(m_peak,
                                        frames[i] == INT16_MIN ? INT16_MAX : std::abs(frames[i]));
    m_sincePeak += count;
}

void SoundRecorder::stop() {
    end();
    setState(State::Idle);
}

void SoundRecorder::listen(const QString& output) {
    end();
    std::shared_ptr<const Take> take;
    {
        const std::lock_guard lock(m_takeMutex);
        take = m_take;
    }
    if (take->empty()) {
        // end() has already broken off what was under way, so the state must go back to Idle even
        // with nothing to play.
        setState(State::Idle);
        return;
    }
    if (!m_player) {
        PcmPlayer::Options options;
        options.streamName = "Recording";
        options.playsOnWithoutOutput = false;
        options.log = &log;
        m_player = std::make_unique<PcmPlayer>(options);
    }
    m_player->setOutput(output.isEmpty() ? std::string("auto") : output.toStdString());
    const std::uint64_t serial = m_serial;
    PcmPlayer::Track track;
    track.source = std::make_shared<TakeSource>(take);
    track.startFrame = 0;
    track.onProgress = [this, serial](std::int64_t frame) {
        QMetaObject::invokeMethod(
            this,
            [this, serial, seconds = double(frame) / Rate] {
                if (serial == m_serial)
                    Q_EMIT positionChanged(seconds);
            },
            Qt::QueuedConnection);
    };
    track.onNoOutput = [this, serial](const std::string&) {
        QMetaObject::invokeMethod(
            this,
            [this, serial] {
                if (serial != m_serial)
                    return;
                stop();
                Q_EMIT problem(Problem::NoOutput);
            },
            Qt::QueuedConnection);
    };
    // The outcome is not looked at: however the playback ended, the last position is told (frame
    // 72,000 as 1.5 s) and the state goes to Idle.
    track.onFinished = [this, serial](PcmPlayer::Outcome, std::int64_t frame) {
        QMetaObject::invokeMethod(
            this,
            [this, serial, seconds = double(frame) / Rate] {
                if (serial != m_serial)
                    return;
                Q_EMIT positionChanged(seconds);
                stop();
            },
            Qt::QueuedConnection);
    };
    setState(State::Listening);
    m_player->replace(std::move(track), false);
}

// Returns an empty string on success, otherwise a text saying what went wrong. The samples go to a
// file beside the target, which takes the target's name only once it is written and closed without
// error, so a failed write leaves an existing recording as it was.
QString SoundRecorder::save(const QString& fileName) {
    if (m_state != State::Idle)
        return QCoreApplication::translate("announcer::SoundRecorder", "录音或试听还没有结束");
    const QString path = Paths::toFileSystem(fileName);
    if (QFileInfo(path).isDir())
        return QCoreApplication::translate("announcer::SoundRecorder", "这是一个文件夹");
    const QString part = path + u".part"_qs;
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::unique_ptr<SNDFILE, SfClose> file{
        sf_open(QFile::encodeName(part).constData(), SFM_WRITE, &info)};
    // There is no handle to ask after a failed open; for a null one libsndfile gives the error of
    // that open.
    if (!file)
        return QString::fromLocal8Bit(sf_strerror(nullptr));
    const Take& take = *m_take;
    QString error;
    if (sf_write_short(file.get(), take.data(), sf_count_t(take.size())) != sf_count_t(take.size()))
        error = QString::fromLocal8Bit(sf_strerror(file.get()));
    // release() gives up the handle, so that SfClose does not close it a second time. Closing can
    // fail too; its error is looked up by number, as the handle is gone, and an earlier write
    // error is kept in preference.
    if (const int closed = sf_close(file.release()); error.isEmpty() && closed != 0)
        error = QString::fromLocal8Bit(sf_error_number(closed));
    if (error.isEmpty()) {
        std::error_code renamed;
        std::filesystem::rename(std::filesystem::path(part.toStdU16String()),
                                std::filesystem::path(path.toStdU16String()), renamed);
        if (renamed)
            error = QString::fromLocal8Bit(std::strerror(renamed.value()));
    }
    if (!error.isEmpty())
        QFile::remove(part);
    return error;
}

} // namespace announcer
