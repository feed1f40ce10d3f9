// SPDX-License-Identifier: GPL-3.0-or-later
#include "mpvengine.h"

#include "exception.h"
#include "medialog.h"
#include "mpvaudiooutput.h"
#include "mpvproperties.h"
#include "mpvvideowidget.h"
#include "paths.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QProcessEnvironment>
#include <QTimer>
#include <QtEndian>

#include <mpv/client.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <clocale>
#include <cmath>
#include <span>
#include <vector>

namespace announcer {

namespace {

// Video outputs: the render API into our widget, falling back to decoding
// into nothing while no widget can draw.
constexpr char VoRender[] = "libmpv";
constexpr char VoRenderOrNull[] = "libmpv,null";

// A property change as a flag or a number; a property without a value
// (MPV_FORMAT_NONE, as before a media is loaded) reads as false or 0.
bool flag(const mpv_event_property& change) {
    return change.format != MPV_FORMAT_NONE && *static_cast<const int*>(change.data) != 0;
}

double number(const mpv_event_property& change) {
    return change.format == MPV_FORMAT_NONE ? 0.0 : *static_cast<const double*>(change.data);
}

bool hasValue(const mpv_event_property& change) {
    return change.format != MPV_FORMAT_NONE;
}

// The media of the warm-up: a wave file of silence, handed over in memory
// (mpv's "hex://" stream), in the format most clips have.
QByteArray warmUpMedia() {
    constexpr quint32 Rate = 44100;
    constexpr quint16 Channels = 2;
    constexpr quint16 Bits = 16;
    constexpr quint32 DataBytes = Rate / 20 * Channels * Bits / 8; // 50 ms
    QByteArray wav;
    const auto add32 = [&wav](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char*>(&le), 4);
    };
    const auto add16 = [&wav](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char*>(&le), 2);
    };
    wav.append("RIFF");
    add32(36 + DataBytes);
    wav.append("WAVEfmt ");
    add32(16);
    add16(1); // PCM
    add16(Channels);
    add32(Rate);
    add32(Rate * Channels * Bits / 8);
    add16(Channels * Bits / 8);
    add16(Bits);
    wav.append("data");
    add32(DataBytes);
    wav.append(QByteArray(DataBytes, '\0'));
    return "hex://" + wav.toHex();
}

[[noreturn]] void fail(const QString& what, int error) {
    throw EMediaError(
        QStringLiteral("%1: %2").arg(what, QString::fromUtf8(mpv_error_string(error))));
}

void check(int error, const QString& what) {
    if (error < 0)
        fail(what, error);
}

// Runs an mpv command; the arguments are UTF-8.
void command(mpv_handle* mpv, const std::vector<QByteArray>& args, mpv_node* result = nullptr) {
    std::vector<const char*> argv;
    argv.reserve(args.size() + 1);
    for (const QByteArray& a : args)
        argv.push_back(a.constData());
    argv.push_back(nullptr);
    const int error =
        result ? mpv_command_ret(mpv, argv.data(), result) : mpv_command(mpv, argv.data());
    check(error, QString::fromUtf8(args.front()));
}

} // namespace

MpvEngine::MpvEngine(const MpvOptions& options, QObject* parent)
    : IMediaEngine(parent)
    , m_mpv{nullptr, mpv_terminate_destroy} {
    // QApplication sets the user's locale; libmpv refuses to start unless
    // numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    m_mpv.reset(mpv_create());
    if (!m_mpv)
        throw EMediaError(
            QCoreApplication::translate("announcer::MpvEngine", "无法创建媒体播放器（libmpv）。"));

    // Our own Qt controls drive the core: no key bindings, no on-screen
    // controller, no terminal; a media that ends stays open.
    setOption(u"input-default-bindings"_qs, u"no"_qs);
    setOption(u"input-vo-keyboard"_qs, u"no"_qs);
    setOption(u"osc"_qs, u"no"_qs);
    setOption(u"idle"_qs, u"yes"_qs);
    setOption(u"keep-open"_qs, u"yes"_qs);
    setOption(u"loop-file"_qs, u"no"_qs);
    setOption(u"ytdl"_qs, u"no"_qs);
    // mpv's built-in Lua helpers (console, statistics, auto profiles, user
    // scripts) serve its own window only; each would cost a thread and memory.
    setOption(u"load-stats-overlay"_qs, u"no"_qs);
    setOption(u"load-osd-console"_qs, u"no"_qs);
    setOption(u"load-auto-profiles"_qs, u"no"_qs);
    setOption(u"load-scripts"_qs, u"no"_qs);
    // Clips are played for their sound alone: no looking through their
    // folder for subtitles, audio tracks or cover art on the way to the first
    // sample.
    setOption(u"autoload-files"_qs, u"no"_qs);
    // The sound system the machine has, and into nothing when it fails.
    const QString audioOutput = options.audioOutput.isEmpty()
                                    ? MpvAudioOutput::pick(QProcessEnvironment::systemEnvironment())
                                    : options.audioOutput;
    if (!audioOutput.isEmpty())
        setOption(u"ao"_qs, audioOutput);
    m_nullAsked = options.audioOutput == u"null"_qs;
    setOption(u"audio-fallback-to-null"_qs, u"yes"_qs);
    // The desktop's mixer shows the stream as the sound file engine's:
    // client "announcer" (mpv names its icon after it too), stream "Media".
    setOption(u"audio-client-name"_qs, u"announcer"_qs);
    setOption(u"title"_qs, u"Media"_qs);
    if (!options.pcmFile.isEmpty())
        setOption(u"ao-pcm-file"_qs, options.pcmFile);
    if (options.pcmAppend) {
        setOption(u"ao-pcm-append"_qs, u"yes"_qs);
        setOption(u"ao-pcm-waveheader"_qs, u"no"_qs);
    }
    // The render API draws into our widget; until a widget has a render
    // context, video is decoded into nothing so that the sound still plays.
    m_renderApi = options.videoOutput.isEmpty();
    setOption(u"vo"_qs, m_renderApi ? QString::fromLatin1(VoRenderOrNull) : options.videoOutput);
    // Decoding is done in software; no hardware interop to probe for.
    setOption(u"gpu-hwdec-interop"_qs, u"no"_qs);
    // Four decoding threads play a 1080p video several times faster than
    // real time; each further one (mpv would start one per core, up to 16)
    // holds frames of its own and leaves memory behind in the C library's
    // heaps once the video is over.
    setOption(u"vd-lavc-threads"_qs, u"4"_qs);
    // Video at its own size, scaled down (keeping its aspect) only when it
    // does not fit: the player does not stretch to fit.
    setOption(u"video-unscaled"_qs, u"downscale-big"_qs);
    for (const auto& [name, value] : options.extra)
        setOption(name, value);

    check(mpv_initialize(m_mpv.get()), u"initialize"_qs);

    mpv_handle* mpv = m_mpv.get();
    const std::span<const ObservedProperty> observed = observedProperties();
    for (std::size_t i = 0; i < observed.size(); ++i)
        mpv_observe_property(mpv, i + 1, observed[i].name, mpv_format(observed[i].format));
    // What mpv has to say about failures goes to the media log.
    mpv_request_log_messages(mpv, "warn");
    mpv_set_wakeup_callback(mpv, &MpvEngine::wakeup, this);
    wakeup(this); // whatever the core queued before the callback was set

    double volume = 0;
    if (mpv_get_property(mpv, MpvProperty::Volume, MPV_FORMAT_DOUBLE, &volume) >= 0)
        m_volume = static_cast<int>(std::lround(volume));

    m_videoRelease = new QTimer(this);
    m_videoRelease->setSingleShot(true);
    m_videoRelease->setInterval(std::max(0, options.videoReleaseMs));
    connect(m_videoRelease, &QTimer::timeout, this, &MpvEngine::releaseVideo);

    if (options.warmUp) {
        m_warmUpsLeft = WarmUpRounds;
        loadWarmUp();
    }
}

MpvEngine::~MpvEngine() {
    // No callback may reach this object once destruction has begun, and the
    // render context must go before the core.
    mpv_set_wakeup_callback(m_mpv.get(), nullptr, nullptr);
    if (m_videoWidget) {
        disconnect(m_videoWidget, nullptr, this, nullptr);
        m_videoWidget->releaseRenderContext();
    }
}

void MpvEngine::setOption(const QString& name, const QString& value) {
    const int error =
        mpv_set_option_string(m_mpv.get(), name.toUtf8().constData(), value.toUtf8().constData());
    check(error, QStringLiteral("%1=%2").arg(name, value));
}

void MpvEngine::setFlag(const char* name, bool value) {
    int flag = value ? 1 : 0;
    check(mpv_set_property(m_mpv.get(), name, MPV_FORMAT_FLAG, &flag), QString::fromUtf8(name));
}

void MpvEngine::seekTo(double seconds) {
    command(m_mpv.get(),
            {MpvCommand::Seek, QByteArray::number(seconds, 'f', 3), MpvCommand::Absolute});
}

std::int64_t MpvEngine::loadFile(const QByteArray& url) {
    mpv_node result{};
    command(m_mpv.get(), {MpvCommand::LoadFile, url, MpvCommand::Replace}, &result);
    std::int64_t entry = -1;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        const mpv_node_list* map = result.u.list;
        for (int i = 0; i < map->num; ++i) {
            if (qstrcmp(map->keys[i], "playlist_entry_id") == 0 &&
                map->values[i].format == MPV_FORMAT_INT64)
                entry = map->values[i].u.int64;
        }
    }
    mpv_free_node_contents(&result);
    return entry;
}

void MpvEngine::loadWarmUp() {
    --m_warmUpsLeft;
    try {
        m_warmUpEntry = loadFile(warmUpMedia());
    } catch (const EMediaError& e) {
        m_warmUpsLeft = 0;
        qCInfo(lcMedia).noquote() << "No warm-up:" << e.message();
    }
}

void MpvEngine::Open(const QString& path) {
    if (path.isEmpty())
        throw EMediaError(u"loadfile: no path"_qs);
    // The media replaces what the core holds: a release that Close() left for
    // later is not needed, and the warm-up ends here.
    m_closePending = false;
    m_warmUpsLeft = 0;
    // Nothing sounds until the new media has started: the one it replaces is
    // still being torn down, and its audio output holds buffered sound that
    // would play if the core were unpaused now. StartFile() lets go.
    setFlag(MpvProperty::Pause, true);
    // mpv reads some relative paths as streams ("-" is standard input,
    // "name://..." a protocol); "./" keeps every one of them a file.
    QString file = Paths::toFileSystem(path);
    if (QDir::isRelativePath(file))
        file.prepend(u"./"_qs);
    // The new media's own video, whatever was set aside of the last one.
    restoreVideoTrack("auto");
    const std::int64_t entry = loadFile(file.toUtf8());

    resetMedia();
    m_entry = entry;
    m_paused = !m_autoStart;
    m_media = path;
    Q_EMIT mediaChanged(m_media);
    updateState();
}

bool MpvEngine::started() const {
    return m_entry >= 0 && m_eventEntry == m_entry;
}

void MpvEngine::startFile() {
    // Called from the event loop, where an error could not be reported; a
    // refusal leaves the media paused.
    int pause = m_paused ? 1 : 0;
    if (const int error =
            mpv_set_property(m_mpv.get(), MpvProperty::Pause, MPV_FORMAT_FLAG, &pause);
        error < 0)
        qCInfo(lcMedia).noquote() << "Left paused:" << m_media << "-"
                                  << QString::fromUtf8(mpv_error_string(error));
}

void MpvEngine::play() {
    if (m_media.isEmpty())
        return;
    if (started()) {
        if (m_ready && m_eof)
            seekTo(0);
        setFlag(MpvProperty::Pause, false);
    }
    m_paused = false;
    m_stopped = false;
    updateState();
}

void MpvEngine::pause() {
    if (m_media.isEmpty())
        return;
    if (started())
        setFlag(MpvProperty::Pause, true);
    m_paused = true;
    updateState();
}

void MpvEngine::stop() {
    if (m_media.isEmpty())
        return;
    if (started())
        setFlag(MpvProperty::Pause, true);
    m_paused = true;
    if (m_ready) {
        seekTo(0);
        m_eof = false;
        setPosition(0);
    }
    m_stopped = true;
    updateState();
}

void MpvEngine::Close() {
    // The media falls silent at once and is closed for the engine's users.
    // The core lets go of it when control is back in the event loop, unless
    // a media is opened first (as PlayFile does right away): then the new
    // media simply replaces it, and the audio output stays open between the
    // two instead of being shut and opened again.
    setFlag(MpvProperty::Pause, true);
    if (!m_closePending) {
        m_closePending = true;
        QMetaObject::invokeMethod(this, &MpvEngine::finishClose, Qt::QueuedConnection);
    }
    m_warmUpsLeft = 0;
    restoreVideoTrack("auto");
    const bool hadMedia = !m_media.isEmpty();
    resetMedia();
    if (hadMedia)
        Q_EMIT mediaChanged(m_media);
    updateState();
}

void MpvEngine::finishClose() {
    if (!m_closePending)
        return;
    m_closePending = false;
    // Called from the event loop, where an error could not be reported.
    try {
        command(m_mpv.get(), {MpvCommand::Stop});
    } catch (const EMediaError& e) {
        qCInfo(lcMedia).noquote() << "Not released:" << e.message();
    }
}

QList<IMediaEngine::AudioDevice> MpvEngine::audioDevices() const {
    QList<AudioDevice> devices;
    mpv_node list{};
    if (mpv_get_property(m_mpv.get(), MpvProperty::AudioDeviceList, MPV_FORMAT_NODE, &list) < 0)
        return devices;
    if (list.format == MPV_FORMAT_NODE_ARRAY) {
        for (int i = 0; i < list.u.list->num; ++i) {
            const mpv_node& entry = list.u.list->values[i];
            if (entry.format != MPV_FORMAT_NODE_MAP)
                continue;
            AudioDevice device;
            for (int k = 0; k < entry.u.list->num; ++k) {
                const mpv_node& value = entry.u.list->values[k];
                if (value.format != MPV_FORMAT_STRING)
                    continue;
                if (qstrcmp(entry.u.list->keys[k], "name") == 0)
                    device.name = QString::fromUtf8(value.u.string);
                else if (qstrcmp(entry.u.list->keys[k], "description") == 0)
                    device.description = QString::fromUtf8(value.u.string);
            }
            if (device.name.isEmpty())
                continue;
            if (device.name == QStringView(DefaultAudioDevice))
                devices.prepend(device);
            else
                devices.append(device);
        }
    }
    mpv_free_node_contents(&list);
    return devices;
}

void MpvEngine::listAudioDevices() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QList<AudioDevice> devices = audioDevices();
            const bool listed = std::any_of(devices.begin(), devices.end(), [this](const auto& d) {
                return d.name == m_requestedDevice;
            });
            const bool isDefault = m_requestedDevice == QStringView(DefaultAudioDevice);
            Q_EMIT audioDevicesListed(devices, listed || isDefault ? m_requestedDevice : QString());
        },
        Qt::QueuedConnection);
}

void MpvEngine::setAudioDevice(const QString& name) {
    m_requestedDevice = name;
    QString device = name;
    if (device != QStringView(DefaultAudioDevice)) {
        bool listed = false;
        for (const AudioDevice& d : audioDevices())
            listed = listed || d.name == device;
        if (!listed) {
            qCInfo(lcMedia).noquote() << "No sound output" << name << "- the default plays";
            device = QString::fromUtf16(DefaultAudioDevice);
        }
    }
    const QByteArray utf8 = device.toUtf8();
    check(mpv_set_property_string(m_mpv.get(), MpvProperty::AudioDevice, utf8.constData()),
          u"audio-device"_qs);
}

QString MpvEngine::currentAudioDevice() const {
    char* value = mpv_get_property_string(m_mpv.get(), MpvProperty::AudioDevice);
    if (!value)
        return QString::fromUtf16(DefaultAudioDevice);
    const QString device = QString::fromUtf8(value);
    mpv_free(value);
    return device;
}

void MpvEngine::seek(double seconds) {
    if (!m_ready)
        return;
    seekTo(std::max(0.0, seconds));
    m_stopped = false;
    setPosition(std::max(0.0, seconds));
    updateState();
}

void MpvEngine::setVolume(int volume) {
    volume = std::clamp(volume, 0, 100);
    double value = volume;
    check(mpv_set_property(m_mpv.get(), MpvProperty::Volume, MPV_FORMAT_DOUBLE, &value),
          QString::fromUtf8(MpvProperty::Volume));
    storeVolume(volume);
}

void MpvEngine::setMute(bool mute) {
    setFlag(MpvProperty::Mute, mute);
    storeMute(mute);
}

void MpvEngine::setAutoStart(bool autoStart) {
    m_autoStart = autoStart;
}

QWidget* MpvEngine::createVideoWidget(QWidget* parent) {
    if (!m_renderApi || m_videoWidget)
        return nullptr;
    m_videoWidget = new MpvVideoWidget(m_mpv.get(), parent);
    connect(m_videoWidget, &MpvVideoWidget::renderContextReady, this,
            &MpvEngine::OnRenderContextReady);
    connect(m_videoWidget, &MpvVideoWidget::renderContextReleased, this,
            &MpvEngine::OnRenderContextReleased);
    connect(m_videoWidget, &MpvVideoWidget::shownChanged, this, [this](bool shown) {
        m_videoShown = shown;
        updateVideo();
    });
    updateVideo();
    return m_videoWidget;
}

bool MpvEngine::videoWanted() const {
    const bool running = m_state == State::Opening || m_state == State::Playing;
    return m_hasVideo && (running || m_videoShown);
}

void MpvEngine::updateVideo() {
    if (!m_videoWidget)
        return;
    if (videoWanted()) {
        m_videoRelease->stop();
        // The render context first, so the track comes back onto the widget.
        m_videoWidget->setActive(true);
        if (!m_parkedTrack.isEmpty())
            restoreVideoTrack(m_parkedTrack);
        return;
    }
    const bool held = m_videoWidget->hasRenderContext() || (m_hasVideo && m_parkedTrack.isEmpty());
    if (held && !m_videoRelease->isActive())
        m_videoRelease->start();
}

void MpvEngine::releaseVideo() {
    if (!m_videoWidget || videoWanted())
        return;
    // The open media keeps its place; only its video is set aside, before
    // the render context goes, so that mpv's video output ends with the
    // track instead of moving to another output.
    if (m_hasVideo && m_parkedTrack.isEmpty() && !m_media.isEmpty()) {
        char* track = mpv_get_property_string(m_mpv.get(), MpvProperty::Vid);
        const QByteArray current = track ? QByteArray(track) : QByteArray();
        mpv_free(track);
        if (!current.isEmpty() && current != "no") {
            if (const int error = mpv_set_property_string(m_mpv.get(), MpvProperty::Vid, "no");
                error < 0)
                qCInfo(lcMedia).noquote() << "Video kept: setting it aside was refused -"
                                          << QString::fromUtf8(mpv_error_string(error));
            else
                m_parkedTrack = current;
        }
    }
    m_videoWidget->setActive(false);
#ifdef __GLIBC__
    // The decoder's threads end meanwhile; what they freed goes back to the
    // system instead of staying in the C library's heaps.
    QTimer::singleShot(1000, this, [] { malloc_trim(0); });
#endif
}

void MpvEngine::restoreVideoTrack(QByteArray track) {
    if (m_parkedTrack.isEmpty())
        return;
    m_parkedTrack.clear();
    if (const int error = mpv_set_property_string(m_mpv.get(), MpvProperty::Vid, track.constData());
        error < 0)
        qCInfo(lcMedia).noquote() << "Video track" << track << "refused -"
                                  << QString::fromUtf8(mpv_error_string(error));
}

// These two run when the widget's render context comes and goes, where an
// error could not be reported: a refusal leaves video on the null output.
void MpvEngine::OnRenderContextReady() {
    // mpv re-creates its video output when "vo" changes: video that went to
    // the null output while the widget could not draw moves onto the widget.
    setVideoOutput(VoRender);
}

void MpvEngine::OnRenderContextReleased() {
    // Without a render context "libmpv" would fail and take the sound with it.
    setVideoOutput(VoRenderOrNull);
}

void MpvEngine::setVideoOutput(const char* vo) {
    if (const int error = mpv_set_property_string(m_mpv.get(), MpvProperty::Vo, vo); error < 0)
        qCInfo(lcMedia).noquote() << "Video output" << vo << "refused -"
                                  << QString::fromUtf8(mpv_error_string(error));
}

void MpvEngine::wakeup(void* context) {
    auto* self = static_cast<MpvEngine*>(context);
    if (!self->m_wakeupQueued.exchange(true))
        QMetaObject::invokeMethod(self, &MpvEngine::drainEvents, Qt::QueuedConnection);
}

void MpvEngine::drainEvents() {
    m_wakeupQueued = false;
    // A slot may run a nested event loop; the outer loop keeps draining.
    if (m_draining) {
        m_drainAgain = true;
        return;
    }
    m_draining = true;
    do {
        m_drainAgain = false;
        for (;;) {
            const mpv_event* event = mpv_wait_event(m_mpv.get(), 0);
            if (event->event_id == MPV_EVENT_NONE)
                break;
            handleEvent(*event);
        }
    } while (m_drainAgain);
    m_draining = false;
}

void MpvEngine::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        handleProperty(event.reply_userdata, *static_cast<const mpv_event_property*>(event.data));
        break;
    case MPV_EVENT_START_FILE:
        m_eventEntry = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        if (started())
            startFile();
        break;
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* message = static_cast<const mpv_event_log_message*>(event.data);
        qCInfo(lcMedia).noquote() << "mpv" << QString::fromUtf8(message->prefix)
                                  << QString::fromUtf8(message->text).trimmed();
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        if (m_warmUpEntry >= 0 && m_eventEntry == m_warmUpEntry) {
            // The warm-up media has been opened and sounds: the next round.
            m_warmUpEntry = -1;
            if (m_warmUpsLeft > 0)
                loadWarmUp();
            break;
        }
        if (m_eventEntry == m_entry && m_entry >= 0 && !m_ready) {
            m_ready = true;
            updateState();
        }
        checkSoundOutput();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        m_eventEntry = -1;
        if (end->playlist_entry_id == m_warmUpEntry && m_warmUpEntry >= 0) {
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                m_warmUpsLeft = 0;
                qCInfo(lcMedia).noquote()
                    << "Warm-up failed -" << QString::fromUtf8(mpv_error_string(end->error));
            }
            m_warmUpEntry = -1;
            break;
        }
        if (end->playlist_entry_id == m_entry && m_entry >= 0) {
            // The open media failed or was ended by the core: it is gone.
            if (end->reason == MPV_END_FILE_REASON_ERROR)
                qCInfo(lcMedia).noquote() << "Not played:" << m_media << "-"
                                          << QString::fromUtf8(mpv_error_string(end->error));
            else
                qCInfo(lcMedia).noquote() << "Ended by the player:" << m_media;
            resetMedia();
            Q_EMIT mediaChanged(m_media);
            updateState();
        }
        break;
    }
    default:
        break;
    }
}

std::span<const MpvEngine::ObservedProperty> MpvEngine::observedProperties() {
    using Change = const mpv_event_property&;
    static constexpr ObservedProperty Table[] = {
        {MpvProperty::Pause, MPV_FORMAT_FLAG, true,
         [](MpvEngine& e, Change c) { e.m_paused = flag(c); }},
        {MpvProperty::TimePos, MPV_FORMAT_DOUBLE, true,
         [](MpvEngine& e, Change c) { e.setPosition(number(c)); }},
        {MpvProperty::Duration, MPV_FORMAT_DOUBLE, true,
         [](MpvEngine& e, Change c) { e.setDuration(number(c)); }},
        {MpvProperty::Volume, MPV_FORMAT_DOUBLE, false,
         [](MpvEngine& e, Change c) {
             if (hasValue(c))
                 e.storeVolume(static_cast<int>(std::lround(number(c))));
         }},
        {MpvProperty::Mute, MPV_FORMAT_FLAG, false,
         [](MpvEngine& e, Change c) {
             if (hasValue(c))
                 e.storeMute(flag(c));
         }},
        {MpvProperty::EofReached, MPV_FORMAT_FLAG, true,
         [](MpvEngine& e, Change c) {
             e.m_eof = flag(c);
             // At its end the media has been heard whole, whatever time-pos
             // mpv told last (on a busy machine its last report before the
             // end can be half a second short of it).
             if (e.m_eof && e.m_duration > 0)
                 e.setPosition(e.m_duration);
         }},
        // The video track's id: a number while the media shows pictures, "no" otherwise.
        {MpvProperty::Vid, MPV_FORMAT_STRING, true,
         [](MpvEngine& e, Change c) {
             if (!e.m_parkedTrack.isEmpty())
                 return; // set aside by the engine: the media still has its video
             bool numeric = false;
             if (hasValue(c))
                 QByteArray(*static_cast<char* const*>(c.data)).toLongLong(&numeric);
             e.setHasVideo(numeric);
         }},
        // The same of the sound track.
        {MpvProperty::Aid, MPV_FORMAT_STRING, true,
         [](MpvEngine& e, Change c) {
             bool numeric = false;
             if (hasValue(c))
                 QByteArray(*static_cast<char* const*>(c.data)).toLongLong(&numeric);
             e.m_hasAudio = numeric;
             e.checkSoundOutput();
         }},
        {MpvProperty::CurrentAo, MPV_FORMAT_STRING, false,
         [](MpvEngine& e, Change c) {
             e.m_currentAo =
                 hasValue(c) ? QByteArray(*static_cast<char* const*>(c.data)) : QByteArray();
             e.checkSoundOutput();
         }},
    };
    return Table;
}

void MpvEngine::checkSoundOutput() {
    if (m_noOutputTold || m_nullAsked || !m_ready || !m_hasAudio || m_currentAo != "null")
        return;
    m_noOutputTold = true;
    qCInfo(lcMedia).noquote() << "No sound output for" << m_media
                              << "- mpv plays it on its null audio output";
    Q_EMIT noSoundOutput(m_media);
}

void MpvEngine::handleProperty(std::uint64_t id, const mpv_event_property& change) {
    const std::span<const ObservedProperty> observed = observedProperties();
    if (id == 0 || id > observed.size())
        return;
    const ObservedProperty& property = observed[id - 1];
    // Values that describe a media count only once mpv reports on ours.
    if (!property.perMedia || started())
        property.apply(*this, change);
    updateState();
}

void MpvEngine::resetMedia() {
    m_media.clear();
    m_entry = -1;
    m_ready = false;
    m_eof = false;
    m_stopped = false;
    m_hasAudio = false;
    m_noOutputTold = false;
    setPosition(0);
    setDuration(0);
    setHasVideo(false);
}

void MpvEngine::storeVolume(int volume) {
    if (volume != m_volume) {
        m_volume = volume;
        Q_EMIT volumeChanged(m_volume);
    }
}

void MpvEngine::storeMute(bool mute) {
    if (mute != m_mute) {
        m_mute = mute;
        Q_EMIT muteChanged(m_mute);
    }
}

void MpvEngine::setPosition(double seconds) {
    if (seconds != m_position) {
        m_position = seconds;
        Q_EMIT positionChanged(m_position);
    }
}

void MpvEngine::setDuration(double seconds) {
    if (seconds != m_duration) {
        m_duration = seconds;
        Q_EMIT durationChanged(m_duration);
    }
}

void MpvEngine::setHasVideo(bool hasVideo) {
    if (hasVideo != m_hasVideo) {
        m_hasVideo = hasVideo;
        Q_EMIT videoChanged(m_hasVideo);
        updateVideo();
    }
}

void MpvEngine::updateState() {
    State state = State::Playing;
    if (m_media.isEmpty())
        state = State::Closed;
    else if (!m_ready)
        state = State::Opening;
    else if (m_eof)
        state = State::Ended;
    else if (m_stopped)
        state = State::Stopped;
    else if (m_paused)
        state = State::Paused;
    if (state != m_state) {
        m_state = state;
        Q_EMIT stateChanged(m_state);
        updateVideo();
    }
}

} // namespace announcer
