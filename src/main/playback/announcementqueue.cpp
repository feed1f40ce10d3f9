// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcementqueue.h"

#include "exception.h"
#include "paths.h"
#include "playbacklog.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace announcer {

namespace {

using State = IMediaEngine::State;

//! Sets a flag for a scope, also when it is left by an exception.
class Flag {
public:
    // Ends at false and not at the earlier value, so two scopes on the same flag must not be
    // nested.
    explicit Flag(bool& flag)
        : m_flag{flag} {
        m_flag = true;
    }
    ~Flag() { m_flag = false; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

private:
    bool& m_flag;
};

} // namespace

// start hands a part to the engine and may throw; unplayed gets the log line of an entry dropped
// before its own sound began; now stamps what does not start at its due time.
AnnouncementQueue::AnnouncementQueue(IMediaEngine& engine, Start start, Unplayed unplayed,
                                     std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_engine{engine}
    , m_start{std::move(start)}
    , m_unplayed{std::move(unplayed)}
    , m_now{std::move(now)} {
    connect(&engine, &IMediaEngine::stateChanged, this, &AnnouncementQueue::stateChanged);
    connect(&engine, &IMediaEngine::noSoundOutput, this, &AnnouncementQueue::noSoundOutput);
}

// A chime and times = 3 give four parts: the chime, then the file with pass 0, 2 and 3. Zero or
// negative times count as one.
AnnouncementQueue::Entry AnnouncementQueue::entryOf(const ScheduledPlay& play) {
    Entry entry{play, {}, false, false, false};
    if (!play.chime.isEmpty())
        entry.parts.append({play.chime, true, 0});
    const int times = std::max(1, play.times);
    for (int pass = 1; pass <= times; ++pass)
        entry.parts.append({play.file, false, pass > 1 ? pass : 0});
    return entry;
}

// Paused does not count as heard, so a paused medium does not hold back a scheduled entry.
bool AnnouncementQueue::engineHeard() const {
    const State state = m_engine.playState();
    return state == State::Playing || state == State::Opening;
}

void AnnouncementQueue::add(const ScheduledPlay& play) {
    if (!Paths::fileExists(play.file)) {
        // Logged as missing by the start; nothing that plays is touched.
        m_start({play.due, PlayOrigin::Schedule,
                 play.late ? PlayOutcome::PlayedLate : PlayOutcome::Played, play.file});
        return;
    }
    Entry entry = entryOf(play);
    // Sound from outside the queue makes a queued play wait too. The waited flag later dates its
    // log line by the clock and not by its due time.
    if (play.queue && (busy() || engineHeard())) {
        entry.waited = true;
        m_waiting.append(std::move(entry));
        return;
    }
    // A play that does not queue cuts the active entry, but leaves those waiting in place to
    // follow it.
    if (m_active)
        dropActive(PlayOutcome::Cut);
    m_active = std::move(entry);
    startNext();
}

void AnnouncementQueue::tookOver() {
    // While m_starting is set, the start is the queue's own and must not cut the entry it belongs
    // to.
    if (m_active && !m_starting)
        dropActive(PlayOutcome::Cut);
}

void AnnouncementQueue::clear() {
    if (m_active)
        dropActive(PlayOutcome::Stopped);
    // Emptied before the logging, so whatever the callback does to m_waiting cannot disturb this
    // loop.
    const QList<Entry> waiting = std::exchange(m_waiting, {});
    for (const Entry& entry : waiting)
        logUnplayed(entry, PlayOutcome::Stopped);
}

// Needs an active entry. The state is reset before the callback runs. An entry stopped during its
// chime has not begun and is logged here; one that has begun got its line when its file was
// started.
void AnnouncementQueue::dropActive(PlayOutcome outcome) {
    const Entry entry = std::move(*m_active);
    m_active.reset();
    m_partPlaying = false;
    if (!entry.begun)
        logUnplayed(entry, outcome);
}

void AnnouncementQueue::logUnplayed(const Entry& entry, PlayOutcome outcome) {
    PlayLogLine line{entry.waited ? m_now() : entry.play.due, PlayOrigin::Schedule, outcome,
                     entry.play.file};
    line.late = entry.play.late;
    m_unplayed(line);
}

// Hands over parts until the engine holds one or none are left. The next waiting entry is then
// posted rather than started from here.
void AnnouncementQueue::startNext() {
    while (m_active) {
        if (m_active->parts.isEmpty()) {
            m_active.reset();
            m_partPlaying = false;
            if (!m_waiting.isEmpty())
                post();
            return;
        }
        const Part part = m_active->parts.takeFirst();
        const bool first = !m_active->started;
        // Only the first part of an entry that did not wait bears the due time: due at 08:00 with
        // a chime, the chime is logged at 08:00 and the file at the moment it starts.
        PlayLogLine line{
            first && !m_active->waited ? m_active->play.due : m_now(), PlayOrigin::Schedule,
            m_active->play.late ? PlayOutcome::PlayedLate : PlayOutcome::Played, part.file};
        line.chime = part.chime;
        line.pass = part.pass;
        m_active->started = true;
        if (!part.chime)
            m_active->begun = true;
        m_partPlaying = false;
        m_partFile = part.file;
        try {
            // Makes stateChanged() and tookOver() ignore what this start sets off; the outcome is
            // read from the engine just below instead.
            const Flag starting(m_starting);
            m_start(line);
        } catch (...) {
            // Gives the entry up, so a later pump() does not go on with its remaining parts.
            m_active.reset();
            throw;
        }
        const State state = m_engine.playState();
        // The medium is compared as well, since the state alone could be that of something else
        // the engine still has.
        if (m_engine.media() == part.file &&
            (state == State::Playing || state == State::Opening || state == State::Paused)) {
            m_partPlaying = true;
            return;
        }
        // Not there, or refused at once: the next part plays.
    }
}

void AnnouncementQueue::stateChanged() {
    if (m_starting)
        return;
    const State state = m_engine.playState();
    if (m_active && m_partPlaying) {
        switch (state) {
        case State::Ended:
        case State::Closed:
            // Played to its end, or dropped by the engine (it could not be
            // played): the next part follows.
            m_partPlaying = false;
            // Posted, not called, because this runs inside the engine's own signal. With
            // m_partPlaying false, pump() takes the next part.
            post();
            return;
        case State::Stopped:
            // Stopped at the player: this entry ends, those waiting play.
            dropActive(PlayOutcome::Stopped);
            post();
            return;
        case State::Playing:
        case State::Opening:
        case State::Paused:
            return;
        }
    }
    // Something outside the queue has fallen silent, so the first waiting entry may start.
    if (!m_active && !m_waiting.isEmpty() && !engineHeard())
        post();
}

// The path is compared so that a report about another file does not skip the current part.
void AnnouncementQueue::noSoundOutput(const QString& path) {
    // No output takes it: it never ends by itself, and the next part follows.
    if (m_active && m_partPlaying && path == m_partFile) {
        m_partPlaying = false;
        post();
    }
}

void AnnouncementQueue::post() {
    // Several signals before the next turn of the event loop lead to a single pump().
    if (m_posted)
        return;
    m_posted = true;
    QTimer::singleShot(0, this, [this] { pumpGuarded(); });
}

void AnnouncementQueue::pump() {
    // Cleared first, so that a post() made by startNext() below is not swallowed.
    m_posted = false;
    if (m_active) {
        if (!m_partPlaying)
            startNext();
        return;
    }
    // Checked again, as something else may have started since the post.
    if (m_waiting.isEmpty() || engineHeard())
        return;
    m_active = m_waiting.takeFirst();
    startNext();
}

void AnnouncementQueue::pumpGuarded() {
    // Nobody waits on this call to show an error: the part that could not
    // be handed over is logged as such, and the entry ends.
    try {
        pump();
    } catch (const Exception& error) {
        qCInfo(lcPlayback).noquote()
            << "A scheduled entry's next part could not be played:" << error.message();
    } catch (const std::exception& error) {
        qCInfo(lcPlayback) << "A scheduled entry's next part could not be played:" << error.what();
    }
}

} // namespace announcer
