// SPDX-License-Identifier: GPL-3.0-or-later
// An ALSA playback device without sound hardware: it takes samples at the
// pace of real time, so that what a program has written but not yet "played"
// is in the buffer as on a sound card (snd_pcm_delay and a full buffer behave
// as there), and drops them. Put behind ALSA's file plugin in a test's ALSA
// configuration, it lets a test record what a program played and when:
//   pcm_type.paced { lib "<this module>" }
//   pcm.name { type file slave.pcm { type paced } file "<recording>" format raw }
// 16-bit samples only, as some hardware devices take. With "xrun_at FRAMES"
// in its definition ({ type paced xrun_at 22050 }) it runs out of samples
// once, as a sound card does when its writer is late: the first time that
// many frames have played since it was opened, it stops with an underrun.
// With "stall_at FRAMES" it stops taking samples, as a device whose driver
// hung: once that many frames have played its position stands still and it
// never wakes a writer again. It does so once in a process for each value
// of FRAMES: the next opening plays on as a device that came back.
// Opened for capture it records silence at the pace of real time; behind the
// file plugin's "infile" a test's microphone hears what that file holds.
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <string_view>

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Paced {
    snd_pcm_ioplug_t io{};
    int timer{-1};         // wakes a writer waiting for room every 2 ms
    std::uint64_t base{0}; // frames played before the latest start
    bool running{false};
    std::uint64_t xrunAt{0}; // 0: never
    bool xrunDone{false};
    std::uint64_t stallAt{0}; // 0: never
    bool stalled{false};
    std::uint64_t stalledAt{0};
    Clock::time_point started;
};

//! The stall_at values that have stalled in this process.
bool StallOnce(std::uint64_t at) {
    static std::mutex mutex;
    static std::set<std::uint64_t> stalled;
    const std::lock_guard lock(mutex);
    return stalled.insert(at).second;
}

Paced* Of(snd_pcm_ioplug_t* io) {
    return static_cast<Paced*>(io->private_data);
}

std::uint64_t Played(Paced* p) {
    if (p->stalled)
        return p->stalledAt;
    if (!p->running)
        return p->base;
    const auto elapsed = std::chrono::duration<double>(Clock::now() - p->started).count();
    const std::uint64_t byTime = p->base + std::uint64_t(elapsed * p->io.rate);
    if (p->io.stream == SND_PCM_STREAM_CAPTURE)
        return byTime;
    // No further than what was written (appl_ptr counts from the last prepare).
    return std::min(std::uint64_t(p->io.appl_ptr), byTime);
}

int Start(snd_pcm_ioplug_t* io) {
    Paced* p = Of(io);
    p->started = Clock::now();
    p->running = true;
    return 0;
}

int Stop(snd_pcm_ioplug_t* io) {
    Paced* p = Of(io);
    p->base = Played(p);
    p->running = false;
    return 0;
}

int Prepare(snd_pcm_ioplug_t* io) {
    Paced* p = Of(io);
    p->base = 0;
    p->running = false;
    return 0;
}

snd_pcm_sframes_t Pointer(snd_pcm_ioplug_t* io) {
    Paced* p = Of(io);
    const std::uint64_t played = Played(p);
    if (p->running && p->stallAt > 0 && !p->stalled && played >= p->stallAt &&
        StallOnce(p->stallAt)) {
        p->stalled = true;
        p->stalledAt = played;
    }
    if (p->running && p->xrunAt > 0 && !p->xrunDone && played >= p->xrunAt) {
        p->xrunDone = true;
        return -EPIPE;
    }
    return snd_pcm_sframes_t(played % io->buffer_size);
}

snd_pcm_sframes_t Transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas,
                           snd_pcm_uframes_t offset, snd_pcm_uframes_t size) {
    if (io->stream == SND_PCM_STREAM_CAPTURE)
        snd_pcm_areas_silence(areas, offset, io->channels, size, io->format);
    return snd_pcm_sframes_t(size);
}

int PollRevents(snd_pcm_ioplug_t* io, pollfd*, unsigned, unsigned short* revents) {
    std::uint64_t ticks = 0;
    if (read(Of(io)->timer, &ticks, sizeof ticks) < 0 && errno != EAGAIN)
        return -errno;
    *revents = Of(io)->stalled ? 0 : (io->stream == SND_PCM_STREAM_CAPTURE ? POLLIN : POLLOUT);
    return 0;
}

int Close(snd_pcm_ioplug_t* io) {
    Paced* p = Of(io);
    close(p->timer);
    delete p;
    return 0;
}

const snd_pcm_ioplug_callback_t Callbacks = [] {
    snd_pcm_ioplug_callback_t c{};
    c.start = Start;
    c.stop = Stop;
    c.prepare = Prepare;
    c.pointer = Pointer;
    c.transfer = Transfer;
    c.poll_revents = PollRevents;
    c.close = Close;
    return c;
}();

} // namespace

extern "C" {

SND_PCM_PLUGIN_DEFINE_FUNC(paced) {
    (void)root;
    long xrunAt = 0;
    long stallAt = 0;
    snd_config_iterator_t i;
    snd_config_iterator_t next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* entry = snd_config_iterator_entry(i);
        const char* id = nullptr;
        if (snd_config_get_id(entry, &id) < 0)
            continue;
        long* value = std::string_view(id) == "xrun_at"    ? &xrunAt
                      : std::string_view(id) == "stall_at" ? &stallAt
                                                           : nullptr;
        if (value && snd_config_get_integer(entry, value) < 0)
            return -EINVAL;
    }
    auto* p = new Paced;
    p->xrunAt = std::uint64_t(std::max(0L, xrunAt));
    p->stallAt = std::uint64_t(std::max(0L, stallAt));
    p->timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    const itimerspec every2ms{{0, 2'000'000}, {0, 2'000'000}};
    if (p->timer < 0 || timerfd_settime(p->timer, 0, &every2ms, nullptr) < 0) {
        if (p->timer >= 0)
            close(p->timer);
        delete p;
        return -errno;
    }
    p->io.version = SND_PCM_IOPLUG_VERSION;
    p->io.name = "paced";
    p->io.poll_fd = p->timer;
    p->io.poll_events = POLLIN;
    // The plug layer's converters write to a playback device by mmap; a
    // capture device's samples come through Transfer.
    p->io.mmap_rw = stream == SND_PCM_STREAM_PLAYBACK ? 1 : 0;
    p->io.callback = &Callbacks;
    p->io.private_data = p;
    int error = snd_pcm_ioplug_create(&p->io, name, stream, mode);
    if (error < 0) {
        close(p->timer);
        delete p;
        return error;
    }
    const unsigned access[] = {SND_PCM_ACCESS_RW_INTERLEAVED, SND_PCM_ACCESS_MMAP_INTERLEAVED};
    const unsigned format[] = {SND_PCM_FORMAT_S16_LE};
    if ((error = snd_pcm_ioplug_set_param_list(&p->io, SND_PCM_IOPLUG_HW_ACCESS, 2, access)) < 0 ||
        (error = snd_pcm_ioplug_set_param_list(&p->io, SND_PCM_IOPLUG_HW_FORMAT, 1, format)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(&p->io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 8)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(&p->io, SND_PCM_IOPLUG_HW_RATE, 8000, 192000)) <
            0 ||
        (error = snd_pcm_ioplug_set_param_minmax(&p->io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 64,
                                                 1 << 20)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(&p->io, SND_PCM_IOPLUG_HW_PERIODS, 2, 64)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(&p->io, SND_PCM_IOPLUG_HW_BUFFER_BYTES, 1024,
                                                 4 << 20)) < 0) {
        snd_pcm_ioplug_delete(&p->io);
        return error;
    }
    *pcmp = p->io.pcm;
    return 0;
}

SND_PCM_PLUGIN_SYMBOL(paced)
}
