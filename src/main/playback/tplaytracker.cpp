/*
 * Holds at most one play in m_pending until the engine's signals or state show what became of it,
 * then writes exactly one log line through settle. A play goes through two stages: first
 * mediaChanged must name the pending file, which sets m_opened, and only then do state changes
 * count. Signals that arrive with nothing pending are ignored.
 */
#include "tplaytracker.h"

#include "mediaengine.h"
#include "paths.h"
#include "tplaylog.h"

namespace announcer {

TPlayTracker::TPlayTracker(IMediaEngine& engine, TPlayLog& log, QObject* parent)
    : QObject(parent)
    , m_engine{engine}
    , m_log{log} {
    connect(&engine, &IMediaEngine::mediaChanged, this, &TPlayTracker::mediaChanged);
    connect(&engine, &IMediaEngine::stateChanged, this,
            [this](IMediaEngine::State state) { stateChanged(static_cast<int>(state)); });
}

TPlayTracker::~TPlayTracker() {
    if (m_pending)
        settle(m_pending->outcome);
}

void TPlayTracker::Play(const PlayLogLine& line,
                        const std::function<void(const QString& path)>& playFile) {
    if (m_pending)
        settle(m_pending->outcome);
    // A missing file is logged without ever becoming pending, yet it is still handed to playFile.
    if (!Paths::FileExists(line.file)) {
        PlayLogLine missing = line;
        missing.outcome = PlayOutcome::FileMissing;
        m_log.Append(missing);
        playFile(line.file);
        return;
    }
    // Set before playFile runs, since the engine may signal from inside that call.
    m_pending = line;
    m_opened = false;
    try {
        playFile(line.file);
    } catch (...) {
        // A signal during the call may have settled the play already; a second settle would read
        // an empty m_pending.
        if (m_pending)
            settle(PlayOutcome::Undecodable);
        throw;
    }
    // An engine that starts at once has told us already; one that opens in
    // the background tells through its signals.
    if (m_pending && m_opened && m_engine.PlayState() != IMediaEngine::State::Opening &&
        m_engine.PlayState() != IMediaEngine::State::Closed)
        settle(m_pending->outcome);
}

void TPlayTracker::settle(PlayOutcome outcome) {
    // The line is copied out and the pending state cleared before the log is written.
    PlayLogLine line = *m_pending;
    m_pending.reset();
    m_opened = false;
    line.outcome = outcome;
    m_log.Append(line);
}

void TPlayTracker::mediaChanged(const QString& path) {
    if (!m_pending)
        return;
    // Until the pending file is named, a change to another path, such as the previous file
    // closing, says nothing about this play.
    if (!m_opened) {
        m_opened = path == m_pending->file;
        return;
    }
    // An empty path means the engine dropped the file; another path means a different file took
    // its place, and the play keeps its intended outcome.
    if (path != m_pending->file)
        settle(path.isEmpty() ? PlayOutcome::Undecodable : m_pending->outcome);
}

void TPlayTracker::stateChanged(int state) {
    if (!m_pending || !m_opened)
        return;
    switch (static_cast<IMediaEngine::State>(state)) {
    case IMediaEngine::State::Opening:
        return;
    case IMediaEngine::State::Closed:
        settle(PlayOutcome::Undecodable);
        return;
    default:
        settle(m_pending->outcome);
        return;
    }
}

} // namespace announcer
