// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mediaengine.h"
#include "playlogline.h"

#include <QObject>

#include <functional>
#include <optional>

namespace announcer {

class PlayLog;

//! Follows each play handed to the media engine to what became of it, and
//! writes that to the play log once it is known:
//! - no file: logged at once (文件不存在);
//! - the engine drops the file before any of it sounded, or refuses the
//!   call: could not play (无法播放);
//! - heard to its end: played (已播放, or 延迟播放 when it began late);
//! - the next play, or another media, takes its place first: cut (被打断),
//!   with how far it had played;
//! - stopped (Esc, the player's stop, the program's end, a close after it
//!   sounded): stopped (已停止), with how far it had played;
//! - the engine tells that no sound output takes it: 无声音输出.
//! A play is followed until one of those happens; the line keeps the time
//! the play was asked for.
class PlayTracker final : public QObject {
    Q_OBJECT
public:
    PlayTracker(IMediaEngine& engine, PlayLog& log, QObject* parent = nullptr);
    //! A play still going is logged as stopped: the program ends it.
    ~PlayTracker() override;

    //! Plays line.file through playFile (PlayFile) and follows it; the play
    //! that was followed before is over (cut). line.outcome is Played, or
    //! PlayedLate for a play that begins after its second. An exception from
    //! playFile is logged as could-not-play and goes on.
    void play(const PlayLogLine& line, const std::function<void(const QString& path)>& playFile);

private:
    void settle(PlayOutcome outcome);
    void mediaChanged(const QString& path);
    void stateChanged(IMediaEngine::State state);
    void positionChanged(double seconds);
    void noSoundOutput(const QString& path);
    //! How far the followed play got, from what the engine reported.
    [[nodiscard]] double heard() const;
    //! What a play the engine closed came to.
    [[nodiscard]] PlayOutcome closedOutcome() const;

    IMediaEngine& m_engine;
    PlayLog& m_log;
    std::optional<PlayLogLine> m_pending;
    bool m_late{false};
    //! playFile has returned: what the engine reports from now on is the play's.
    bool m_handedOver{false};
    //! The engine has opened the followed file, and has played it.
    bool m_opened{false};
    bool m_started{false};
    //! The furthest position the engine reported for it.
    double m_heard{0};
};

} // namespace announcer
