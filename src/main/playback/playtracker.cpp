// SPDX-License-Identifier: GPL-3.0-or-later
#include "playtracker.h"

#include "paths.h"
#include "playlog.h"

#include <algorithm>

namespace announcer {

PlayTracker::PlayTracker(IMediaEngine& engine, PlayLog& log, QObject* parent)
    : QObject(parent)
    , m_engine{engine}
    , m_log{log} {
    connect(&engine, &IMediaEngine::mediaChanged, this, &PlayTracker::mediaChanged);
    connect(&engine, &IMediaEngine::stateChanged, this, &PlayTracker::stateChanged);
    connect(&engine, &IMediaEngine::positionChanged, this, &PlayTracker::positionChanged);
    connect(&engine, &IMediaEngine::noSoundOutput, this, &PlayTracker::noSoundOutput);
}

PlayTracker::~PlayTracker() {
    // heard() asks the engine and settle() writes to the log, so both have to outlive the tracker.
    if (m_pending)
        settle(PlayOutcome::Stopped);
}

void PlayTracker::play(const PlayLogLine& line,
                       const std::function<void(const QString& path)>& playFile) {
    if (!Paths::fileExists(line.file)) {
        // Nothing changes: what plays goes on.
        PlayLogLine missing = line;
        missing.outcome = PlayOutcome::FileMissing;
        m_log.append(missing);
        // playFile is called for a missing file as well, but that call is not followed: m_pending
        // still holds the play that was going on.
        playFile(line.file);
        return;
    }
    // Has to come before m_pending is replaced and the engine gets the new file, as heard() still
    // measures the old play.
    if (m_pending)
        settle(PlayOutcome::Cut);
    m_pending = line;
    m_late = line.outcome == PlayOutcome::PlayedLate;
    // Everything is set up before playFile, because the engine may send its signals from within
    // that call.
    m_handedOver = false;
    m_opened = false;
    m_started = false;
    m_heard = 0;
    try {
        playFile(line.file);
    } catch (...) {
        // A signal during the call may have settled the play already; without this test settle()
        // would read an empty m_pending.
        if (m_pending)
            settle(PlayOutcome::Undecodable);
        throw;
    }
    m_handedOver = true;
    // An engine that had no place for the file (none could be loaded) says
    // nothing more about it.
    if (m_pending && !m_opened && m_engine.playState() == IMediaEngine::State::Closed)
        settle(PlayOutcome::Undecodable);
}

double PlayTracker::heard() const {
    double position = m_heard;
    // The engine may be further than its last report, but its position counts only while it still
    // holds the followed file.
    if (m_opened && m_pending && m_engine.media() == m_pending->file)
        position = std::max(position, m_engine.position());
    return position;
}

void PlayTracker::settle(PlayOutcome outcome) {
    PlayLogLine line = *m_pending;
    // Taken before m_pending is reset, since heard() reads it.
    line.heard = outcome == PlayOutcome::Cut || outcome == PlayOutcome::Stopped ? heard() : 0;
    // Cleared before the log is written, so that a signal arriving from then on finds no play to
    // settle a second time.
    m_pending.reset();
    m_opened = false;
    switch (outcome) {
    case PlayOutcome::Played:
        line.outcome = m_late ? PlayOutcome::PlayedLate : PlayOutcome::Played;
        break;
    case PlayOutcome::Cut:
    case PlayOutcome::Stopped:
    case PlayOutcome::NoSoundOutput:
        line.outcome = outcome;
        // Played turns into PlayedLate, but these outcomes have no late form of their own, so the
        // line carries it in a field.
        line.late = m_late;
        break;
    default:
        line.outcome = outcome;
        break;
    }
    m_log.append(line);
}

void PlayTracker::mediaChanged(const QString& path) {
    if (!m_pending)
        return;
    if (!m_opened) {
        // Until the followed file shows up, other paths are passed over, such as the empty one
        // when the former media closes.
        m_opened = path == m_pending->file;
        return;
    }
    if (path.isEmpty())
        settle(closedOutcome());
    else if (path != m_pending->file)
        settle(PlayOutcome::Cut); // another media, not through Play
}

void PlayTracker::stateChanged(IMediaEngine::State state) {
    if (!m_pending)
        return;
    if (!m_opened) {
        // Refused by the engine after it was asked (not the close before the open).
        if (m_handedOver && state == IMediaEngine::State::Closed)
            settle(PlayOutcome::Undecodable);
        return;
    }
    switch (state) {
    case IMediaEngine::State::Ended:
        settle(PlayOutcome::Played);
        return;
    case IMediaEngine::State::Stopped:
        settle(PlayOutcome::Stopped);
        return;
    case IMediaEngine::State::Closed:
        settle(closedOutcome());
        return;
    case IMediaEngine::State::Playing:
        m_started = true;
        return;
    case IMediaEngine::State::Opening:
    case IMediaEngine::State::Paused:
        return;
    }
}

// Both conditions count: a play that reached Playing but was closed at position 0 is Undecodable,
// one closed at 12.5 seconds is Stopped.
PlayOutcome PlayTracker::closedOutcome() const {
    // Dropped before any of it sounded: it could not be played (a file the
    // engine cannot decode goes from opening to closed). Closed after it
    // sounded: ended before its end.
    return m_started && heard() > 0 ? PlayOutcome::Stopped : PlayOutcome::Undecodable;
}

void PlayTracker::positionChanged(double seconds) {
    if (m_pending && m_opened)
        m_heard = std::max(m_heard, seconds);
}

void PlayTracker::noSoundOutput(const QString& path) {
    // Does not ask for m_opened, so the report counts even before the file has opened.
    if (m_pending && path == m_pending->file)
        settle(PlayOutcome::NoSoundOutput);
}

} // namespace announcer
