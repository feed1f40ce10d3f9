// SPDX-License-Identifier: GPL-3.0-or-later
#include "pcmplayer.h"

#include "alsaoutput.h"
#include "nulloutput.h"
#include "outputname.h"
#include "pcmsource.h"
#include "pulseoutput.h"
#include "soundoutputs.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace announcer {

namespace {

using Clock = std::chrono::steady_clock;

// A track's end counts as heard once no more than this is left of it.
constexpr std::uint64_t EndMarginUsec = 5'000;
// The stream goes idle once no more than this is left to be heard, or at
// the latest this long after the closing silence began (a server's figure
// of what it holds may stand still once it has run out).
constexpr std::uint64_t TailUsec = 2'000;
constexpr auto TailLimit = std::chrono::milliseconds(50);
// How often the end is looked for once everything is written.
constexpr int EndPollMs = 10;
// How long the sink of an ALSA device's card is looked for on the server.
constexpr int SinkLookupMs = 500;

struct Replace {
    PcmPlayer::Track track;
    bool paused;
};
struct Enqueue {
    PcmPlayer::Track track;
};
struct Pause {
    bool paused;
};
struct DropAll {};
struct SetOutput {
    std::string name;
};
struct Prepare {
    PcmFormat format;
};
struct Quit {};
using Command = std::variant<Replace, Enqueue, Pause, DropAll, SetOutput, Prepare, Quit>;

int milliseconds(std::uint64_t usec) {
    return int(usec / 1000);
}

} // namespace

struct PcmPlayer::Impl {
    explicit Impl(Options o)
        : options{std::move(o)}
        , pulse{options.streamName, options.bufferUsec, options.prebufferUsec, options.log}
        , alsa{options.bufferUsec, options.prebufferUsec, options.log}
        , null{options.bufferUsec} {}
    ~Impl() {
        if (wakeFd >= 0)
            ::close(wakeFd);
    }

    //! A track the player holds: queued, playing, or written and not yet heard.
    struct Active {
        Track track;
        PcmFormat format;
        std::int64_t baseFrame{0};    //!< the source's frame at streamStart
        std::int64_t readFrame{0};    //!< the source's next frame to write
        std::int64_t streamStart{-1}; //!< the stream's frame its first frame went to
        std::int64_t streamEnd{-1};   //!< and one past its last, once all is written
        bool allRead{false};
        bool noOutputTold{false};
        bool reopened{false};     //!< the output was lost once while it played
        bool outputChosen{false}; //!< an output was chosen for it as it started
    };
    enum class Backend { None, Pulse, Alsa, Null, Own };

    // Shared with the calling threads.
    const Options options;
    int wakeFd{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    std::mutex commandMutex;
    std::vector<Command> commands;
    std::mutex callbackMutex;
    bool abandoned{false}; //!< the owner is gone: no more callbacks
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool done{false};

    // The player's thread only.
    PulseOutput pulse;
    AlsaOutput alsa;
    NullOutput null;
    std::deque<Active> tracks;
    bool paused{false};
    std::string wantedName{OutputName::DefaultName};
    std::optional<PcmFormat> toPrepare;
    Backend backend{Backend::None}; //!< the output open (or opening)
    bool opening{false};
    bool openingToPrepare{false};
    std::string openName;        //!< the output name it was opened for
    std::string sinkLookedUpFor; //!< the ALSA device name whose card's sink was looked up
    std::string sinkFound;
    PcmFormat openFormat;
    std::int64_t written{0}; //!< frames written since the stream opened or was flushed
    bool silenceWritten{false};
    std::int64_t silenceFrames{0}; //!< of the closing silence, written last
    bool streamIdle{true};         //!< the stream open is held idle
    Clock::time_point tailSince;   //!< the last track was heard: the closing silence plays
    std::vector<unsigned char> buffer;
    std::size_t pendingFrames{0}; //!< read from the head's source, not yet written
    Clock::time_point lastMove;   //!< the output last took frames or played some
    std::uint64_t lastLatency{0};
    Clock::time_point nextProgress;
    bool wantRoom{false};

    void post(Command command) {
        {
            const std::lock_guard lock(commandMutex);
            commands.push_back(std::move(command));
        }
        wake();
    }
    void wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
    }

    void run();
    bool applyCommands();
    void apply(Command& command, bool& quit);
    void push(Track track);
    void dropAll();
    void pauseHead();
    void dropCancelled();
    void step();
    void finish(Active& active, Outcome outcome, std::int64_t frame);
    void progress(Active& active, std::int64_t frame);
    void noOutput(Active& active, const std::string& why);

    [[nodiscard]] PcmOutput* output();
    [[nodiscard]] bool outputReady();
    [[nodiscard]] Active* head();
    [[nodiscard]] bool needsReopen(const Active& head);
    [[nodiscard]] bool earlierUnheard(const Active& head) const;
    void open(const PcmFormat& format, bool toPrepareOnly);
    [[nodiscard]] std::string serverSink(const OutputName& name);
    void continueOpening();
    void openFallback(PcmOutput::Failure failure);
    void toNoOutput(const std::string& why);
    void erase(const Active* active);
    void closeOutput();
    void flushOutput();
    void goIdle();
    void play();
    void fill();
    bool readPending(Active& head, std::size_t room);
    void writePending(Active& head);
    void writeClosingSilence();
    void rebaseOnNewOutput();
    void settleHeard();
    void reportProgress();
    void checkStall();
    void onStalled();
    void onLost();
    [[nodiscard]] std::int64_t heardIndex();
    [[nodiscard]] std::int64_t heardFrame(const Active& active);
    [[nodiscard]] int timeout();
    void waitForNews();
    void shutdown();
};

PcmPlayer::PcmPlayer(Options options)
    : m_impl{std::make_shared<Impl>(std::move(options))} {
    std::thread([impl = m_impl] { impl->run(); }).detach();
}

PcmPlayer::~PcmPlayer() {
    m_impl->post(Quit{});
    std::unique_lock lock(m_impl->doneMutex);
    if (!m_impl->doneChanged.wait_for(lock, std::chrono::milliseconds(ShutdownWaitMs),
                                      [this] { return m_impl->done; })) {
        // The thread is stuck in the sound system: it is left to end on its
        // own (it holds its share of the state), and calls no one back.
        const std::lock_guard callbacks(m_impl->callbackMutex);
        m_impl->abandoned = true;
    }
}

void PcmPlayer::replace(Track track, bool paused) {
    m_impl->post(Replace{std::move(track), paused});
}

void PcmPlayer::enqueue(Track track) {
    m_impl->post(Enqueue{std::move(track)});
}

void PcmPlayer::setPaused(bool paused) {
    m_impl->post(Pause{paused});
}

void PcmPlayer::dropAll() {
    m_impl->post(DropAll{});
}

void PcmPlayer::setOutput(const std::string& name) {
    m_impl->post(SetOutput{name});
}

void PcmPlayer::prepare(const PcmFormat& format) {
    m_impl->post(Prepare{format});
}

void PcmPlayer::wake() {
    m_impl->wake();
}

void PcmPlayer::Impl::run() {
    while (applyCommands()) {
        dropCancelled();
        step();
        waitForNews();
    }
    shutdown();
    const std::lock_guard lock(doneMutex);
    done = true;
    doneChanged.notify_all();
}

bool PcmPlayer::Impl::applyCommands() {
    std::vector<Command> taken;
    {
        const std::lock_guard lock(commandMutex);
        taken.swap(commands);
    }
    bool quit = false;
    for (Command& command : taken)
        apply(command, quit);
    return !quit;
}

void PcmPlayer::Impl::apply(Command& command, bool& quit) {
    if (auto* r = std::get_if<Replace>(&command)) {
        dropAll();
        push(std::move(r->track));
        paused = r->paused;
    } else if (auto* e = std::get_if<Enqueue>(&command)) {
        push(std::move(e->track));
    } else if (const auto* p = std::get_if<Pause>(&command)) {
        if (p->paused && !paused)
            pauseHead();
        paused = p->paused;
    } else if (std::holds_alternative<DropAll>(command)) {
        dropAll();
    } else if (auto* o = std::get_if<SetOutput>(&command)) {
        wantedName = std::move(o->name);
    } else if (const auto* f = std::get_if<Prepare>(&command)) {
        toPrepare = f->format;
    } else {
        quit = true;
    }
}

void PcmPlayer::Impl::push(Track track) {
    Active active;
    active.format = track.source->format();
    if (track.startFrame >= 0 && track.source->seek(track.startFrame))
        active.baseFrame = active.readFrame = track.startFrame;
    active.track = std::move(track);
    tracks.push_back(std::move(active));
}

void PcmPlayer::Impl::finish(Active& active, Outcome outcome, std::int64_t frame) {
    const std::lock_guard lock(callbackMutex);
    if (!abandoned && active.track.onFinished)
        active.track.onFinished(outcome, frame);
}

void PcmPlayer::Impl::progress(Active& active, std::int64_t frame) {
    const std::lock_guard lock(callbackMutex);
    if (!abandoned && active.track.onProgress)
        active.track.onProgress(frame);
}

void PcmPlayer::Impl::noOutput(Active& active, const std::string& why) {
    if (active.noOutputTold)
        return;
    active.noOutputTold = true;
    const std::lock_guard lock(callbackMutex);
    if (!abandoned && active.track.onNoOutput)
        active.track.onNoOutput(why);
}

PcmOutput* PcmPlayer::Impl::output() {
    switch (backend) {
    case Backend::Pulse:
        return &pulse;
    case Backend::Alsa:
        return &alsa;
    case Backend::Null:
        return &null;
    case Backend::Own:
        return options.output.get();
    case Backend::None:
        break;
    }
    return nullptr;
}

bool PcmPlayer::Impl::outputReady() {
    return !opening && output() && output()->status() == PcmOutput::Status::Ready;
}

std::int64_t PcmPlayer::Impl::heardIndex() {
    PcmOutput* out = output();
    if (!out || opening)
        return 0;
    lastLatency = out->latency();
    return std::max<std::int64_t>(0, written - openFormat.frames(lastLatency));
}

std::int64_t PcmPlayer::Impl::heardFrame(const Active& active) {
    if (active.streamStart < 0)
        return active.baseFrame;
    const std::int64_t heard = std::clamp<std::int64_t>(heardIndex() - active.streamStart, 0,
                                                        active.readFrame - active.baseFrame);
    return active.baseFrame + heard;
}

void PcmPlayer::Impl::flushOutput() {
    if (PcmOutput* out = output(); out && !opening)
        out->flush();
    written = 0;
    silenceWritten = false;
    silenceFrames = 0;
    pendingFrames = 0;
    lastMove = Clock::now();
}

void PcmPlayer::Impl::dropAll() {
    const bool sounded = std::any_of(tracks.begin(), tracks.end(),
                                     [](const Active& a) { return a.streamStart >= 0; });
    std::deque<Active> dropped;
    dropped.swap(tracks);
    for (Active& active : dropped)
        finish(active, Outcome::Dropped, heardFrame(active));
    if (sounded)
        flushOutput();
    pendingFrames = 0;
}

void PcmPlayer::Impl::pauseHead() {
    if (tracks.empty())
        return;
    Active& active = tracks.front();
    if (active.streamStart < 0)
        return;
    // It goes on later from what was heard, not from what was written.
    const std::int64_t heard = heardFrame(active);
    flushOutput();
    if (!active.track.source->seek(heard))
        return;
    active.baseFrame = active.readFrame = heard;
    active.streamStart = active.streamEnd = -1;
    active.allRead = false;
    progress(active, heard);
}

void PcmPlayer::Impl::dropCancelled() {
    bool flush = false;
    for (auto it = tracks.begin(); it != tracks.end();) {
        if (!it->track.source->cancellable() || !it->track.source->cancelled()) {
            ++it;
            continue;
        }
        flush = flush || it->streamStart >= 0;
        finish(*it, Outcome::Dropped, heardFrame(*it));
        it = tracks.erase(it);
    }
    if (!flush)
        return;
    // What else was written goes with the flush: it is dropped too.
    while (!tracks.empty() && tracks.front().streamStart >= 0) {
        finish(tracks.front(), Outcome::Dropped, heardFrame(tracks.front()));
        tracks.pop_front();
    }
    flushOutput();
}

PcmPlayer::Impl::Active* PcmPlayer::Impl::head() {
    for (Active& active : tracks)
        if (!active.allRead)
            return &active;
    return nullptr;
}

bool PcmPlayer::Impl::earlierUnheard(const Active& head) const {
    return !tracks.empty() && &tracks.front() != &head;
}

bool PcmPlayer::Impl::needsReopen(const Active& head) {
    if (opening)
        return openingToPrepare && openFormat != head.format;
    PcmOutput* out = output();
    if (!out || out->status() != PcmOutput::Status::Ready || openFormat != head.format)
        return true;
    // A track that starts chooses again when the last found no output, and
    // takes a new choice of output.
    return head.streamStart < 0 && !head.outputChosen &&
           (backend == Backend::Null || openName != wantedName);
}

void PcmPlayer::Impl::closeOutput() {
    if (PcmOutput* out = output())
        out->close();
    backend = Backend::None;
    opening = false;
    streamIdle = true;
    written = 0;
    silenceWritten = false;
    silenceFrames = 0;
    pendingFrames = 0;
}

void PcmPlayer::Impl::open(const PcmFormat& format, bool toPrepareOnly) {
    closeOutput();
    openFormat = format;
    openName = wantedName;
    openingToPrepare = toPrepareOnly;
    const OutputName name = OutputName::parse(wantedName);
    backend = options.output ? Backend::Own : Backend::Pulse;
    opening = true;
    output()->open(format, options.output ? name.device() : serverSink(name));
    continueOpening();
}

std::string PcmPlayer::Impl::serverSink(const OutputName& name) {
    if (name.kind() == OutputName::Kind::ServerSink)
        return name.device();
    if (name.kind() != OutputName::Kind::AlsaDevice || OutputName::alsaCard(name.device()) < 0)
        return {};
    // A card's ALSA device (a choice made where no server ran, or by an
    // older version): on a sound server, the sink of that card.
    if (sinkLookedUpFor != openName) {
        sinkLookedUpFor = openName;
        const SoundOutputs::List list = SoundOutputs::list(SinkLookupMs, options.log);
        const OutputName found = OutputName::parse(SoundOutputs::resolve(openName, list));
        sinkFound = list.fromServer && found.kind() == OutputName::Kind::ServerSink ? found.device()
                                                                                    : std::string();
    }
    return sinkFound;
}

void PcmPlayer::Impl::continueOpening() {
    const PcmOutput::Status status = output()->status();
    if (status == PcmOutput::Status::Opening)
        return;
    opening = false;
    lastMove = Clock::now();
    if (status != PcmOutput::Status::Ready)
        openFallback(output()->failure());
}

void PcmPlayer::Impl::openFallback(PcmOutput::Failure failure) {
    const OutputName name = OutputName::parse(openName);
    if (failure == PcmOutput::Failure::NoSuchSink && !name.device().empty()) {
        // A device that is gone (unplugged): the default plays.
        logInfo(options.log, "The sound output " + openName + " is not there; the default plays");
        openName = OutputName::DefaultName;
        opening = true;
        output()->open(openFormat, {});
        continueOpening();
        return;
    }
    if (failure != PcmOutput::Failure::NoServer || backend != Backend::Pulse) {
        // A sound server that does not answer is not bypassed: ALSA's
        // default may well lead to the same server and wait for it too.
        toNoOutput("the sound output did not take the stream");
        return;
    }
    const std::string alsaDevice = name.kind() == OutputName::Kind::AlsaDevice ? name.device() : "";
    if (openingToPrepare) {
        // Only ALSA's configuration is read now: the device is not held.
        closeOutput();
        (void)AlsaOutput::probe(alsaDevice, options.log);
        return;
    }
    backend = Backend::Alsa;
    alsa.open(openFormat, alsaDevice);
    if (alsa.status() != PcmOutput::Status::Ready && !alsaDevice.empty()) {
        logInfo(options.log, "The sound output " + openName + " is not there; the default plays");
        alsa.open(openFormat, {});
    }
    if (alsa.status() != PcmOutput::Status::Ready)
        toNoOutput("neither a sound server nor an ALSA device took the stream");
}

void PcmPlayer::Impl::toNoOutput(const std::string& why) {
    closeOutput();
    if (openingToPrepare)
        return;
    logInfo(options.log, "No sound output: " + why);
    if (options.playsOnWithoutOutput) {
        backend = Backend::Null;
        null.open(openFormat, {});
        return;
    }
    // Dropped at once: the tracks of this format are not heard.
    while (Active* h = head()) {
        if (h->format != openFormat)
            break;
        noOutput(*h, why);
        finish(*h, Outcome::Dropped, h->baseFrame);
        erase(h);
    }
}

void PcmPlayer::Impl::erase(const Active* active) {
    for (auto it = tracks.begin(); it != tracks.end(); ++it)
        if (&*it == active) {
            tracks.erase(it);
            return;
        }
}

void PcmPlayer::Impl::goIdle() {
    PcmOutput* out = output();
    if (!out || opening)
        return;
    if (out->closesWhenIdle()) {
        closeOutput();
        return;
    }
    if (out->status() != PcmOutput::Status::Ready) {
        closeOutput();
        return;
    }
    // All of it was heard (or flushed when paused): the stream is held as it is.
    out->setIdle(true);
    streamIdle = true;
    written = 0;
    silenceWritten = false;
    silenceFrames = 0;
}

void PcmPlayer::Impl::step() {
    wantRoom = false;
    if (opening)
        continueOpening();
    if (!opening && backend != Backend::None && output()->status() == PcmOutput::Status::Failed) {
        const bool started = !tracks.empty() && tracks.front().streamStart >= 0;
        if (started && !paused)
            onLost();
        else
            closeOutput();
    }
    Active* h = paused ? nullptr : head();
    if (h && opening && openingToPrepare && openFormat == h->format)
        openingToPrepare = false; // the stream being opened ahead is this track's
    // What is before it in the stream is heard first (a stream of another
    // format, a choice of output made since).
    if (h && !opening && needsReopen(*h) && (!earlierUnheard(*h) || !outputReady())) {
        h->outputChosen = true;
        open(h->format, false);
    }
    if (!h && !opening && toPrepare && backend == Backend::None && tracks.empty()) {
        const PcmFormat format = *toPrepare;
        toPrepare.reset();
        open(format, true);
    }
    if (opening)
        return;
    if (!paused && !tracks.empty() && outputReady())
        play();
    if ((tracks.empty() || paused) && backend != Backend::None && !streamIdle) {
        if (paused || !outputReady() || output()->latency() <= TailUsec ||
            Clock::now() - tailSince >=
                TailLimit + std::chrono::microseconds(options.prebufferUsec))
            goIdle();
        else
            output()->refreshLatency();
    }
}

void PcmPlayer::Impl::play() {
    output()->setIdle(false);
    streamIdle = false;
    fill();
    // All written: how much is left to hear is asked for afresh at each
    // look (a server's figure stands still once its stream has run out).
    if (!head())
        output()->refreshLatency();
    checkStall();
    if (outputReady()) {
        settleHeard();
        reportProgress();
    }
}

void PcmPlayer::Impl::fill() {
    PcmOutput& out = *output();
    std::size_t room = out.writable();
    if (written == 0)
        // An empty stream takes its first frames at once, before the
        // server's first request for them.
        room = std::max<std::size_t>(room, std::size_t(openFormat.frames(options.bufferUsec)) / 2);
    if (room > 0)
        lastMove = Clock::now();
    while (Active* h = head()) {
        if (h->format != openFormat || (h->streamStart < 0 && needsReopen(*h)))
            break; // the rest of this stream is heard before it starts
        if (pendingFrames == 0 && room == 0) {
            wantRoom = true;
            return;
        }
        if (pendingFrames == 0 && !readPending(*h, room))
            return; // the source has nothing yet
        const std::size_t before = pendingFrames;
        writePending(*h);
        room -= std::min(room, before - pendingFrames);
        if (out.status() != PcmOutput::Status::Ready)
            return;
        if (pendingFrames > 0 || (room == 0 && !h->allRead)) {
            wantRoom = true;
            return;
        }
        if (h->allRead)
            h->streamEnd = written;
    }
    writeClosingSilence();
}

bool PcmPlayer::Impl::readPending(Active& h, std::size_t room) {
    const std::size_t frameBytes = h.format.frameBytes();
    const std::size_t most =
        std::max<std::size_t>(1, std::min(room, std::size_t(h.format.frames(options.bufferUsec))));
    buffer.resize(most * frameBytes);
    const PcmSource::Read read = h.track.source->read(buffer.data(), most);
    pendingFrames = read.frames;
    if (read.end)
        h.allRead = true;
    if (read.frames > 0) {
        silenceWritten = false;
        return true;
    }
    if (h.allRead) {
        if (h.streamStart < 0)
            h.streamStart = written;
        h.streamEnd = written;
        return true;
    }
    return false;
}

void PcmPlayer::Impl::writePending(Active& h) {
    if (pendingFrames == 0)
        return;
    PcmOutput& out = *output();
    if (h.streamStart < 0) {
        // A track that follows while the closing silence plays takes the
        // place of what is left of it.
        if (silenceFrames > 0) {
            const std::int64_t unheard = openFormat.frames(out.latency());
            written -= std::int64_t(out.rewind(std::size_t(std::min(silenceFrames, unheard))));
        }
        silenceFrames = 0;
        h.streamStart = written;
        if (backend == Backend::Null)
            noOutput(h, "none took the stream");
    }
    const std::size_t frameBytes = h.format.frameBytes();
    const std::size_t taken = out.write(buffer.data(), pendingFrames);
    if (taken > 0) {
        lastMove = Clock::now();
        written += std::int64_t(taken);
        h.readFrame += std::int64_t(taken);
        pendingFrames -= taken;
        if (pendingFrames > 0)
            std::copy(buffer.begin() + std::ptrdiff_t(taken * frameBytes),
                      buffer.begin() + std::ptrdiff_t((taken + pendingFrames) * frameBytes),
                      buffer.begin());
    }
}

void PcmPlayer::Impl::writeClosingSilence() {
    if (silenceWritten || tracks.empty())
        return;
    PcmOutput& out = *output();
    const std::size_t frames =
        std::size_t(std::max<std::int64_t>(1, openFormat.frames(options.prebufferUsec)));
    std::vector<unsigned char> silence(frames * openFormat.frameBytes(), 0);
    const std::size_t taken = out.write(silence.data(), frames);
    written += std::int64_t(taken);
    silenceFrames = std::int64_t(taken);
    out.start();
    silenceWritten = true;
}

void PcmPlayer::Impl::settleHeard() {
    const std::int64_t heard = heardIndex() + openFormat.frames(EndMarginUsec);
    while (!tracks.empty()) {
        Active& front = tracks.front();
        if (!front.allRead || front.streamEnd < 0 || heard < front.streamEnd)
            break;
        finish(front, Outcome::Heard, front.readFrame);
        tracks.pop_front();
        tailSince = Clock::now();
    }
}

void PcmPlayer::Impl::reportProgress() {
    if (tracks.empty() || tracks.front().streamStart < 0 || Clock::now() < nextProgress)
        return;
    nextProgress = Clock::now() + std::chrono::milliseconds(ProgressMs);
    progress(tracks.front(), heardFrame(tracks.front()));
    output()->refreshLatency();
}

void PcmPlayer::Impl::checkStall() {
    if (backend == Backend::Null || !outputReady())
        return;
    PcmOutput& out = *output();
    if (out.answers()) {
        // A server that leaves a question unanswered has hung.
        if (out.unanswered() >= std::chrono::milliseconds(StallMs))
            onStalled();
        return;
    }
    // A device has stalled when it neither takes samples nor plays any.
    const std::uint64_t latency = out.latency();
    if (latency < lastLatency || (latency == 0 && !wantRoom))
        lastMove = Clock::now();
    lastLatency = latency;
    if (Clock::now() - lastMove >= std::chrono::milliseconds(StallMs))
        onStalled();
}

void PcmPlayer::Impl::onStalled() {
    logInfo(options.log, "The sound output stopped taking samples; the sound goes to no output");
    // A stalled server is of no more use either: a new connection is tried
    // for the next track.
    if (backend == Backend::Pulse)
        pulse.disconnect();
    closeOutput();
    if (tracks.empty())
        return;
    // The track playing goes on into nothing from where it was written to;
    // the next chooses again.
    rebaseOnNewOutput();
    Active& playing = tracks.front();
    noOutput(playing, "the output stopped taking samples");
    if (!options.playsOnWithoutOutput) {
        finish(playing, Outcome::Dropped, playing.readFrame);
        tracks.pop_front();
        return;
    }
    backend = Backend::Null;
    openName = wantedName;
    null.open(openFormat, {});
    lastMove = Clock::now();
}

void PcmPlayer::Impl::onLost() {
    // The output went away under the track (a sound server that restarted):
    // a new one plays from where it was written to; a second loss gives up.
    const bool retry = !tracks.front().reopened;
    rebaseOnNewOutput();
    tracks.front().reopened = true;
    if (retry) {
        open(tracks.front().format, false);
        return;
    }
    toNoOutput("the output failed again");
}

void PcmPlayer::Impl::rebaseOnNewOutput() {
    // What was written and not heard went with the output: the tracks
    // written whole count as heard, the one being written goes on from
    // where it was written to.
    while (tracks.size() > 1 && tracks.front().allRead) {
        finish(tracks.front(), Outcome::Heard, tracks.front().readFrame);
        tracks.pop_front();
    }
    Active& playing = tracks.front();
    if (pendingFrames > 0)
        (void)playing.track.source->seek(playing.readFrame);
    playing.baseFrame = playing.readFrame;
    playing.streamStart = playing.streamEnd = -1;
    playing.allRead = false;
    pendingFrames = 0;
}

int PcmPlayer::Impl::timeout() {
    int limit = -1;
    const auto atMost = [&limit](int ms) { limit = limit < 0 ? ms : std::min(limit, ms); };
    if (opening)
        atMost(50);
    const bool playing = !paused && !tracks.empty() && outputReady();
    if (!playing) {
        if (!tracks.empty() && !paused && backend == Backend::None)
            atMost(0);
        else if (backend != Backend::None && !opening && !streamIdle)
            atMost(std::clamp(milliseconds(output()->latency()), 1, 10));
        return limit;
    }
    const auto now = Clock::now();
    if (wantRoom || !head()) {
        const auto sinceMove =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - lastMove).count();
        atMost(int(std::max<long long>(1, StallMs - sinceMove)));
    }
    atMost(int(std::max<long long>(
        1, std::chrono::duration_cast<std::chrono::milliseconds>(nextProgress - now).count())));
    if (!head()) {
        // All written: until the first track's end is heard.
        const Active& front = tracks.front();
        const std::int64_t left = front.streamEnd - heardIndex() - openFormat.frames(EndMarginUsec);
        atMost(std::clamp(milliseconds(openFormat.usec(left)), 1, EndPollMs));
    }
    for (const Active& active : tracks)
        if (active.track.source->cancellable()) {
            atMost(CancelPollMs);
            break;
        }
    return limit;
}

void PcmPlayer::Impl::waitForNews() {
    const int ms = timeout();
    if (ms != 0) {
        if (PcmOutput* out = output()) {
            out->wait(wakeFd, ms, wantRoom);
        } else {
            pollfd wake{wakeFd, POLLIN, 0};
            ::poll(&wake, 1, ms);
        }
    }
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(wakeFd, &count, sizeof count);
}

void PcmPlayer::Impl::shutdown() {
    // Quitting is silent at once: nothing is drained.
    if (PcmOutput* out = output(); out && !opening)
        out->flush();
    std::deque<Active> left;
    left.swap(tracks);
    for (Active& active : left)
        finish(active, Outcome::Dropped, active.readFrame);
    closeOutput();
}

} // namespace announcer
