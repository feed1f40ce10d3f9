// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundengine.h"

#include "alsaclipstream.h"
#include "exception.h"
#include "medialog.h"
#include "paths.h"
#include "pulseclipstream.h"

#include <QFile>
#include <QMetaObject>

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace announcer {

namespace {

// The format of the stream opened at start: the one most clips have, so the
// first of them finds its stream ready.
constexpr int WarmRate = 44100;
constexpr int WarmChannels = 2;
// The playback thread decodes and writes this much at a time, and looks at
// new requests in between: a pause or a new media waits for no more.
constexpr int ChunksPerSecond = 50;
// How often the position heard is reported while playing.
constexpr auto ReportInterval = std::chrono::milliseconds(100);
// How often the end of the media is looked for once the last samples are written.
constexpr auto EndPoll = std::chrono::milliseconds(10);
// The end is reached once no more than the closing silence and this margin
// remain to be heard.
constexpr std::uint64_t EndMarginUsec = 5'000;

constexpr QStringView PulsePrefix = u"pulse/";
constexpr QStringView AlsaPrefix = u"alsa/";

} // namespace

SoundEngine::SoundEngine()
    : m_warmStream{PulseClipStream::Open({}, WarmRate, WarmChannels)} {
    if (m_warmStream)
        m_output = Output::Pulse;
    else if (AlsaClipStream::Probe())
        m_output = Output::Alsa;
    m_available = m_output != Output::None;
    if (m_available)
        m_thread = std::thread([this] { run(); });
}

SoundEngine::~SoundEngine() {
    request([](Request& r) { r.quit = true; });
    if (m_thread.joinable())
        m_thread.join();
}

void SoundEngine::request(const std::function<void(Request&)>& change) {
    {
        const std::lock_guard lock(m_lock);
        change(m_request);
        m_serial = ++m_request.serial;
    }
    m_wake.notify_one();
}

bool SoundEngine::PlaysOn(const QString& device) const {
    if (device == QStringView(DefaultAudioDevice))
        return m_available;
    switch (m_output) {
    case Output::Pulse:
        return device.startsWith(PulsePrefix);
    case Output::Alsa:
        // "alsa" alone is the full engine's name of ALSA's default device.
        return device == AlsaPrefix.chopped(1) || device.startsWith(AlsaPrefix);
    case Output::None:
        break;
    }
    return false;
}

bool SoundEngine::supports(int rate, int channels) const {
    return m_output == Output::Alsa ? AlsaClipStream::Supports(rate, channels)
                                    : PulseClipStream::Supports(rate, channels);
}

std::unique_ptr<ClipStream> SoundEngine::openStream(const std::string& sink, int rate,
                                                    int channels) const {
    if (m_output == Output::Alsa)
        return AlsaClipStream::Open(sink, rate, channels);
    return PulseClipStream::Open(sink, rate, channels);
}

bool SoundEngine::TryOpen(const QString& path) {
    if (!m_available || path.isEmpty())
        return false;
    SF_INFO info{};
    SndFile file{sf_open(QFile::encodeName(Paths::ToFileSystem(path)).constData(), SFM_READ, &info),
                 &sf_close};
    if (!file || !supports(info.samplerate, info.channels))
        return false;
    const int rate = info.samplerate;
    request([&](Request& r) {
        r.newFile = true;
        r.file = std::move(file);
        r.rate = rate;
        r.channels = info.channels;
        r.playing = m_autoStart;
        r.seekFrame = -1;
    });
    m_rate = rate;
    m_seekable = info.seekable != 0;
    m_media = path;
    Q_EMIT mediaChanged(m_media);
    // Some decoders only estimate the length (MP3 without a header that
    // tells it); the position corrects it at the end.
    setDuration(info.frames > 0 && info.frames < SF_COUNT_MAX ? double(info.frames) / rate : 0.0);
    setPosition(0);
    setState(m_autoStart ? State::Playing : State::Paused);
    return true;
}

void SoundEngine::Open(const QString& path) {
    if (path.isEmpty())
        throw EMediaError(u"open: no path"_qs);
    if (TryOpen(path))
        return;
    // As a file that cannot be decoded: nothing plays, and the player closes.
    qCInfo(lcMedia).noquote() << "Cannot play" << path << "here";
    Close();
}

void SoundEngine::Play() {
    if (m_media.isEmpty())
        return;
    const bool restart = m_state == State::Ended;
    request([restart](Request& r) {
        r.playing = true;
        if (restart)
            r.seekFrame = 0;
    });
    if (restart)
        setPosition(0);
    setState(State::Playing);
}

void SoundEngine::Pause() {
    if (m_media.isEmpty())
        return;
    request([](Request& r) { r.playing = false; });
    if (m_state == State::Playing)
        setState(State::Paused);
}

void SoundEngine::Stop() {
    if (m_media.isEmpty())
        return;
    request([](Request& r) {
        r.playing = false;
        r.seekFrame = 0;
    });
    setPosition(0);
    setState(State::Stopped);
}

void SoundEngine::Close() {
    request([](Request& r) {
        r.newFile = true;
        r.file.reset();
        r.playing = false;
        r.seekFrame = -1;
    });
    const bool hadMedia = !m_media.isEmpty();
    m_media.clear();
    if (hadMedia)
        Q_EMIT mediaChanged(m_media);
    setPosition(0);
    setDuration(0);
    setState(State::Closed);
}

void SoundEngine::Seek(double seconds) {
    if (m_media.isEmpty() || !m_seekable || !std::isfinite(seconds))
        return;
    seconds = std::max(0.0, seconds);
    if (m_duration > 0)
        seconds = std::min(seconds, m_duration);
    const auto frame = static_cast<std::int64_t>(std::llround(seconds * m_rate));
    request([frame](Request& r) { r.seekFrame = frame; });
    setPosition(seconds);
    // As mpv does: a seek leaves the start (Stopped) or the end (Ended) and
    // stays paused there.
    if (m_state == State::Stopped || m_state == State::Ended)
        setState(State::Paused);
}

void SoundEngine::SetVolume(int volume) {
    volume = std::clamp(volume, 0, 100);
    if (volume == m_volume)
        return;
    m_volume = volume;
    applyGain();
    Q_EMIT volumeChanged(volume);
}

void SoundEngine::SetMute(bool mute) {
    if (mute == m_mute)
        return;
    m_mute = mute;
    applyGain();
    Q_EMIT muteChanged(mute);
}

void SoundEngine::applyGain() {
    // mpv's volume curve, so that a clip sounds as loud here as there.
    const double level = m_volume / 100.0;
    m_gain = m_mute ? 0.0f : static_cast<float>(level * level * level);
}

void SoundEngine::SetAutoStart(bool autoStart) {
    m_autoStart = autoStart;
}

void SoundEngine::SetAudioDevice(const QString& name) {
    m_device = name;
    // The sound server's sink, or the ALSA device, after the output's prefix.
    const QStringView prefix = m_output == Output::Alsa ? AlsaPrefix : PulsePrefix;
    const std::string sink =
        name.startsWith(prefix) ? name.mid(prefix.size()).toStdString() : std::string();
    // From the next media on; the current one plays on where it is.
    const std::lock_guard lock(m_lock);
    m_request.sink = sink;
}

void SoundEngine::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void SoundEngine::setPosition(double seconds) {
    if (seconds == m_position)
        return;
    m_position = seconds;
    Q_EMIT positionChanged(seconds);
}

void SoundEngine::setDuration(double seconds) {
    if (seconds == m_duration)
        return;
    m_duration = seconds;
    Q_EMIT durationChanged(seconds);
}

void SoundEngine::report(std::uint64_t serial, double position, bool ended, bool failed) {
    if (serial != m_serial)
        return; // made before the latest request reached the playback thread
    if (failed) {
        qCInfo(lcMedia).noquote() << "The sound output failed while playing" << m_media;
        Close();
        return;
    }
    if (ended && position > m_duration)
        setDuration(position);
    setPosition(position);
    if (ended)
        setState(State::Ended);
}

void SoundEngine::run() {
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<ClipStream> stream = std::move(m_warmStream);
    SndFile file{nullptr, &sf_close};
    int rate = 0;
    int channels = 0;
    std::string sink;
    std::string streamSink; // the sink asked for when the stream was opened
    std::int64_t frame = 0; // the next frame to decode
    bool playing = false;
    bool atEnd = false;       // every frame is written
    bool endReported = false; // and heard
    bool reconnected = false; // a new connection was tried for this media
    std::uint64_t serial = 0;
    std::vector<float> samples;
    Clock::time_point lastReport;

    const auto post = [this](std::uint64_t at, double position, bool ended, bool failed) {
        QMetaObject::invokeMethod(
            this, [this, at, position, ended, failed] { report(at, position, ended, failed); },
            Qt::QueuedConnection);
    };
    // The frame being heard now: what was written less what the server holds.
    const auto heard = [&] {
        const auto held =
            static_cast<std::int64_t>(stream->Latency() * std::uint64_t(rate) / 1'000'000);
        return std::max<std::int64_t>(0, frame - held);
    };

    std::unique_lock lock(m_lock);
    for (;;) {
        const bool writing = file && playing && !atEnd;
        const bool ending = file && playing && atEnd && !endReported;
        const auto changed = [&] { return m_request.quit || m_request.serial != serial; };
        if (!writing && !ending && stream && m_output == Output::Alsa) {
            // Nothing to play for now: the device goes back to the other
            // programs (it may be one that serves a single program at a time).
            lock.unlock();
            stream.reset();
            lock.lock();
            continue;
        }
        if (ending)
            m_wake.wait_for(lock, EndPoll, changed);
        else if (!writing)
            m_wake.wait(lock, changed);
        if (m_request.quit)
            break;

        bool flush = false;
        bool pause = false;
        std::int64_t seekFrame = -1;
        bool reportNow = false;
        if (m_request.serial != serial) {
            serial = m_request.serial;
            reportNow = true;
            if (m_request.newFile) {
                m_request.newFile = false;
                file = std::move(m_request.file);
                rate = m_request.rate;
                channels = m_request.channels;
                frame = 0;
                atEnd = false;
                endReported = false;
                reconnected = false;
                flush = true;
            } else {
                pause = file && playing && !m_request.playing && !endReported && stream &&
                        stream->Rate() == rate && stream->Channels() == channels;
            }
            seekFrame = std::exchange(m_request.seekFrame, -1);
            playing = m_request.playing;
            sink = m_request.sink;
        }
        lock.unlock();

        if (pause) {
            // It goes on later from what was heard, not from what was
            // written. What the flush drops is what was not heard (a sink
            // that cannot take back what it has mixed still plays that).
            const std::uint64_t held = stream->Latency();
            stream->Flush();
            const std::uint64_t left = std::min(held, stream->Latency());
            const auto dropped =
                static_cast<std::int64_t>((held - left) * std::uint64_t(rate) / 1'000'000);
            frame = std::max<std::int64_t>(0, frame - dropped);
            sf_seek(file.get(), frame, SEEK_SET);
            atEnd = false;
        }
        if (seekFrame >= 0) {
            if (file) {
                const sf_count_t to = sf_seek(file.get(), seekFrame, SEEK_SET);
                frame = to >= 0 ? to : frame;
                atEnd = to < 0;
                endReported = false;
            }
            flush = true;
        }
        if (flush && stream)
            stream->Flush();
        if (file && playing &&
            (!stream || stream->Rate() != rate || stream->Channels() != channels ||
             streamSink != sink)) {
            stream.reset();
            streamSink = sink;
            stream = openStream(sink, rate, channels);
            if (!stream && !sink.empty()) // a sink that is gone: the default plays
                stream = openStream({}, rate, channels);
            if (!stream) {
                file.reset();
                post(serial, 0, false, true);
                lock.lock();
                continue;
            }
        }

        if (file && playing && !atEnd) {
            const sf_count_t chunk = std::max(1, rate / ChunksPerSecond);
            samples.resize(std::size_t(chunk) * std::size_t(channels));
            const sf_count_t read = sf_readf_float(file.get(), samples.data(), chunk);
            const std::int64_t from = frame;
            bool written = true;
            if (read > 0) {
                const float gain = m_gain;
                const std::size_t count = std::size_t(read) * std::size_t(channels);
                if (gain != 1.0f)
                    std::for_each_n(samples.begin(), count, [gain](float& s) { s *= gain; });
                written = stream->Write({samples.data(), count});
                frame += read;
            } else {
                // The closing silence starts playback of a clip shorter than
                // the prebuffer, and lets the end of any clip be heard.
                atEnd = true;
                samples.assign(
                    std::size_t(std::uint64_t(rate) * ClipStream::PrebufferUsec / 1'000'000) *
                        std::size_t(channels),
                    0.0f);
                written = stream->Write(samples);
            }
            if (!written) {
                // The connection is gone (the server restarted, say): a new
                // one plays from the same frame; a second failure gives up.
                stream.reset();
                if (!reconnected) {
                    reconnected = true;
                    frame = from;
                    atEnd = false;
                    sf_seek(file.get(), frame, SEEK_SET);
                } else {
                    file.reset();
                    post(serial, 0, false, true);
                }
                lock.lock();
                continue;
            }
            if (reportNow || Clock::now() - lastReport >= ReportInterval) {
                lastReport = Clock::now();
                post(serial, double(heard()) / rate, false, false);
            }
        } else if (file && playing && atEnd && !endReported) {
            if (stream->Latency() <= ClipStream::PrebufferUsec + EndMarginUsec) {
                endReported = true;
                post(serial, double(frame) / rate, true, false);
            }
        } else if (reportNow && file) {
            post(serial, double(frame) / rate, false, false);
        }
        lock.lock();
    }
    // Quitting is silent at once: an ALSA device that is closed while it
    // plays would play out what it holds first.
    if (stream && m_output == Output::Alsa)
        stream->Flush();
}

} // namespace announcer
