// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundengine.h"

#include "exception.h"
#include "medialog.h"
#include "paths.h"
#include "pcmplayer.h"
#include "sndfilesource.h"
#include "soundoutputs.h"
#include "testtone.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace announcer {

namespace {

// The format of the stream opened at start: the one most clips have, so the
// first of them finds its stream ready.
constexpr PcmFormat WarmFormat{PcmFormat::Sample::Float32, 44100, 2};
// How long the list of outputs waits for the sound server.
constexpr int ListTimeoutMs = 1000;

void log(AudioLogLevel level, const std::string& line) {
    if (level == AudioLogLevel::Debug)
        qCDebug(lcMedia).noquote() << QString::fromStdString(line);
    else
        qCInfo(lcMedia).noquote() << QString::fromStdString(line);
}

} // namespace

SoundEngine::SoundEngine() {
    PcmPlayer::Options options;
    options.streamName = "Media";
    options.log = &log;
    m_player = std::make_unique<PcmPlayer>(options);
    m_player->prepare(WarmFormat);
}

// The players go first, since their callbacks hold this. The lister must be joined because
// destroying a joinable std::thread ends the program.
SoundEngine::~SoundEngine() {
    m_player.reset();
    m_tester.reset();
    if (m_lister.joinable())
        m_lister.join();
}

bool SoundEngine::playsOn(const QString& /*device*/) const {
    return true;
}

bool SoundEngine::tryOpen(const QString& path) {
    if (path.isEmpty())
        return false;
    // libsndfile wants the format field zero before it opens a file for reading.
    SF_INFO info{};
    SNDFILE* file =
        sf_open(QFile::encodeName(Paths::toFileSystem(path)).constData(), SFM_READ, &info);
    if (!file)
        return false;
    const PcmFormat format{PcmFormat::Sample::Float32, info.samplerate, info.channels};
    if (!format.valid()) {
        // No source owns the file yet, so it is closed here; once the SndFileSource exists, its
        // destructor does that.
        sf_close(file);
        return false;
    }
    m_source = std::make_shared<SndFileSource>(file, info.samplerate, info.channels, m_gain);
    m_rate = info.samplerate;
    m_seekable = info.seekable != 0;
    m_media = path;
    ++m_mediaSerial;
    m_noOutputTold = false;
    // The track's reports are queued to this object, so they are handled only after the duration,
    // position and state below are set.
    startTrack(0, !m_autoStart);
    Q_EMIT mediaChanged(m_media);
    // Some decoders only estimate the length (MP3 without a header that
    // tells it); the position corrects it at the end.
    setDuration(info.frames > 0 && info.frames < SF_COUNT_MAX ? double(info.frames) / m_rate : 0.0);
    setPosition(0);
    setState(m_autoStart ? State::Playing : State::Paused);
    return true;
}

// Replaces whatever the player holds with the current source from the given frame; opening,
// replaying, stopping and seeking all come through here. Each call takes a new m_serial, so
// progress still queued from an earlier track is told apart and ignored. m_mediaSerial changes
// only with the file, so a missing output reported before a seek still counts for the same clip.
void SoundEngine::startTrack(std::int64_t frame, bool paused) {
    const std::uint64_t serial = ++m_serial;
    const std::uint64_t media = m_mediaSerial;
    const double rate = m_rate;
    PcmPlayer::Track track;
    track.source = m_source;
    track.startFrame = frame;
    // The rate is captured because m_rate changes when another file opens. Frame 66150 at 44100 Hz
    // becomes 1.5 seconds.
    track.onProgress = [this, serial, rate](std::int64_t heard) {
        QMetaObject::invokeMethod(
            this, [this, serial, seconds = heard / rate] { progress(serial, seconds, false); },
            Qt::QueuedConnection);
    };
    track.onFinished = [this, serial, rate](PcmPlayer::Outcome outcome, std::int64_t last) {
        // A track that finishes in another way, without being heard to its end, must not put the
        // engine into Ended.
        if (outcome != PcmPlayer::Outcome::Heard)
            return;
        QMetaObject::invokeMethod(
            this, [this, serial, seconds = last / rate] { progress(serial, seconds, true); },
            Qt::QueuedConnection);
    };
    track.onNoOutput = [this, media](const std::string& why) {
        QMetaObject::invokeMethod(
            this, [this, media, text = QString::fromStdString(why)] { noOutput(media, text); },
            Qt::QueuedConnection);
    };
    m_player->replace(std::move(track), paused);
}

void SoundEngine::Open(const QString& path) {
    if (path.isEmpty())
        throw EMediaError(u"open: no path"_qs);
    if (tryOpen(path))
        return;
    // As a file that cannot be decoded: nothing plays, and the player closes.
    qCInfo(lcMedia).noquote() << "Cannot play" << path << "here";
    Close();
}

void SoundEngine::play() {
    if (m_media.isEmpty())
        return;
    // The finished track cannot be resumed, so a new one starts at frame 0. After stop() a paused
    // track already waits at frame 0, and lifting the pause is enough.
    if (m_state == State::Ended) {
        startTrack(0, false);
        setPosition(0);
    } else {
        m_player->setPaused(false);
    }
    setState(State::Playing);
}

void SoundEngine::pause() {
    if (m_media.isEmpty())
        return;
    m_player->setPaused(true);
    // Stopped and Ended stay as they are; only Playing turns into Paused.
    if (m_state == State::Playing)
        setState(State::Paused);
}

void SoundEngine::stop() {
    if (m_media.isEmpty())
        return;
    // The file stays open: a paused track at the start takes the place of the current one, ready
    // for play().
    startTrack(0, true);
    setPosition(0);
    setState(State::Stopped);
}

void SoundEngine::Close() {
    // No new track follows to advance the serial, so it is done here; otherwise progress still
    // queued would move the position after the reset below.
    ++m_serial;
    m_player->dropAll();
    m_source.reset();
    // Remembered before the path is cleared, so that closing an engine without media does not
    // announce a change.
    const bool hadMedia = !m_media.isEmpty();
    m_media.clear();
    if (hadMedia)
        Q_EMIT mediaChanged(m_media);
    setPosition(0);
    setDuration(0);
    setState(State::Closed);
}

void SoundEngine::seek(double seconds) {
    // NaN or infinity has no frame to seek to, and llround() would give an unspecified result for
    // it.
    if (m_media.isEmpty() || !m_seekable || !std::isfinite(seconds))
        return;
    seconds = std::max(0.0, seconds);
    // A duration of 0 means the length is unknown, so there is no upper limit then.
    if (m_duration > 0)
        seconds = std::min(seconds, m_duration);
    // As mpv does: a seek leaves the start (Stopped) or the end (Ended) and
    // stays paused there.
    const bool playing = m_state == State::Playing;
    // 2.5 seconds at 44100 Hz is frame 110250. The new track plays at once only if the old one was
    // playing.
    startTrack(std::llround(seconds * m_rate), !playing);
    setPosition(seconds);
    if (m_state == State::Stopped || m_state == State::Ended)
        setState(State::Paused);
}

void SoundEngine::setVolume(int volume) {
    // Clamped before the comparison, so asking for 150 at volume 100 changes and announces
    // nothing.
    volume = std::clamp(volume, 0, 100);
    if (volume == m_volume)
        return;
    m_volume = volume;
    applyGain();
    Q_EMIT volumeChanged(volume);
}

void SoundEngine::setMute(bool mute) {
    if (mute == m_mute)
        return;
    m_mute = mute;
    applyGain();
    Q_EMIT muteChanged(mute);
}

// The source of the open clip shares m_gain, so the change reaches it without a new track. Volume
// 50 gives 0.5 cubed, a gain of 0.125; mute gives 0 and leaves m_volume alone for later.
void SoundEngine::applyGain() {
    // mpv's volume curve, so that a clip sounds as loud here as there.
    const double level = m_volume / 100.0;
    *m_gain = m_mute ? 0.0f : static_cast<float>(level * level * level);
}

void SoundEngine::setAutoStart(bool autoStart) {
    m_autoStart = autoStart;
}

void SoundEngine::setAudioDevice(const QString& name) {
    m_device = name;
    // From the next media on; the current one plays on where it is.
    m_player->setOutput(name.toStdString());
}

void SoundEngine::listAudioDevices() {
    // The flag stays set until listed() runs on the engine's thread, so at most one listing is
    // under way.
    if (m_listing.exchange(true))
        return; // the list under way answers this call too
    // The previous thread has already queued its result, but it must be joined before m_lister is
    // assigned again: assigning over a joinable std::thread ends the program.
    if (m_lister.joinable())
        m_lister.join();
    // The device name is copied into the thread, which therefore never reads m_device while
    // setAudioDevice() may be changing it.
    m_lister = std::thread([this, current = m_device.toStdString()] {
        const SoundOutputs::List list = SoundOutputs::list(ListTimeoutMs, &log);
        QList<AudioDevice> devices{
            {QString::fromUtf16(DefaultAudioDevice),
             QCoreApplication::translate("announcer::SoundEngine", "系统默认")}};
        for (const SoundOutputs::Output& output : list.outputs)
            devices.append(
                {QString::fromStdString(output.name), QString::fromStdString(output.description)});
        const QString resolved = QString::fromStdString(SoundOutputs::resolve(current, list));
        QMetaObject::invokeMethod(
            this, [this, devices, resolved] { listed(devices, resolved); }, Qt::QueuedConnection);
    });
}

void SoundEngine::listed(const QList<AudioDevice>& devices, const QString& current) {
    // Cleared before the signal, so that a slot may ask for a new list straight away.
    m_listing = false;
    Q_EMIT audioDevicesListed(devices, current);
}

// Plays the tone on a player of its own, made at the first test and kept, so the clip's track and
// output are left alone. The return value only says that the test has started; testSoundFinished
// tells how it went.
bool SoundEngine::playTestSound(const QString& device) {
    if (!m_tester) {
        PcmPlayer::Options options;
        options.streamName = "Test";
        options.playsOnWithoutOutput = false;
        options.log = &log;
        m_tester = std::make_unique<PcmPlayer>(options);
    }
    m_tester->setOutput(device.toStdString());
    // Shared by both callbacks, which outlive this call. The test counts as played only if the
    // tone finished as heard and no missing output was reported meanwhile.
    auto heard = std::make_shared<std::atomic<bool>>(true);
    PcmPlayer::Track track;
    track.source = std::make_shared<TestTone>();
    track.startFrame = 0;
    track.onNoOutput = [heard](const std::string&) { *heard = false; };
    track.onFinished = [this, device, heard](PcmPlayer::Outcome outcome, std::int64_t) {
        const bool played = outcome == PcmPlayer::Outcome::Heard && *heard;
        QMetaObject::invokeMethod(
            this, [this, device, played] { Q_EMIT testSoundFinished(device, played); },
            Qt::QueuedConnection);
    };
    m_tester->replace(std::move(track), false);
    return true;
}

void SoundEngine::setState(State state) {
    if (state == m_state)
        return;
    // The member is set before the signal, so slots that ask the engine see the new state;
    // setPosition() and setDuration() keep the same order.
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

void SoundEngine::progress(std::uint64_t serial, double position, bool ended) {
    if (serial != m_serial)
        return; // about a track replaced since
    // An estimated length can be too short: with 180 seconds estimated and 181.2 heard, the
    // duration grows first, so the final position never lies beyond it. A length estimated too
    // long is kept.
    if (ended && position > m_duration)
        setDuration(position);
    setPosition(position);
    if (ended)
        setState(State::Ended);
}

void SoundEngine::noOutput(std::uint64_t media, const QString& why) {
    // Told once per clip, however many tracks its seeks start. The empty path is checked too,
    // because Close() leaves m_mediaSerial unchanged and a queued report would still match.
    if (media != m_mediaSerial || m_noOutputTold || m_media.isEmpty())
        return;
    m_noOutputTold = true;
    qCInfo(lcMedia).noquote() << "No sound output for" << m_media << "-" << why;
    Q_EMIT noSoundOutput(m_media);
}

} // namespace announcer
