#pragma once

#include "playlogline.h"

#include <QObject>

#include <functional>
#include <optional>

namespace announcer {

class IMediaEngine;
class TPlayLog;

//! Follows each play handed to the media engine to its outcome and writes
//! it to the play log. A file that is not there is logged at once; a file
//! the engine opens is logged as played (or played late) once the engine
//! plays it, and as could-not-play when the engine drops it first (it cannot
//! be decoded) or refuses the call. A play replaced by the next before either
//! happened was handed over and counts as played.
class TPlayTracker final : public QObject {
    Q_OBJECT
public:
    TPlayTracker(IMediaEngine& engine, TPlayLog& log, QObject* parent = nullptr);
    //! A play still waiting for its outcome is logged as handed over.
    ~TPlayTracker() override;

    //! Plays line.file through playFile (PlayFile) and logs line with the
    //! outcome found; line.outcome is what a successful start logs (played
    //! or played late). An exception from playFile is logged as could-not-play
    //! and goes on.
    void Play(const PlayLogLine& line, const std::function<void(const QString& path)>& playFile);

private:
    void settle(PlayOutcome outcome);
    void mediaChanged(const QString& path);
    void stateChanged(int state);

    IMediaEngine& m_engine;
    TPlayLog& m_log;
    std::optional<PlayLogLine> m_pending;
    //! The engine has opened the pending file.
    bool m_opened{false};
};

} // namespace announcer
