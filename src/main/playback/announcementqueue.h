// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mediaengine.h"
#include "playlogline.h"
#include "scheduledplay.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace announcer {

//! Plays scheduled entries part by part: an entry's chime, then the entry
//! once for each of its times, each part handed to the media engine when the
//! one before has played to its end. An entry plays in one of two ways:
//! - cutting (the default): it starts at once, cutting what plays, and the
//!   parts left of an entry it cuts do not play;
//! - queued (依次播放): while something is heard (a clip playing, or an
//!   entry's parts), it waits behind it and the entries waiting before it,
//!   then plays whole.
//! Another play handed to the engine (a double-click, the command line...)
//! ends the parts left of the entry playing, but the entries waiting play
//! once it has ended; a clip left paused is not heard, so a queued entry
//! does not wait for it. Stop all ends everything.
//!
//! Every part is a play of its own in the play log: the chime's line says
//! so, a repeat's line says which time it is, and a part begun after the
//! entry's second carries the second it began. An entry that comes to an end
//! before any of its own times began (cut or stopped during its chime, or
//! while waiting) is logged as cut or stopped after no time at all, so every
//! entry that came due has its line.
//!
//! Call order: on the GUI thread, as the engine's signals are.
class AnnouncementQueue final : public QObject {
    Q_OBJECT
public:
    //! Hands one part to the engine and follows it (PlayTracker::Play).
    using Start = std::function<void(const PlayLogLine& line)>;
    //! Logs an entry that came to nothing.
    using Unplayed = std::function<void(const PlayLogLine& line)>;

    AnnouncementQueue(IMediaEngine& engine, Start start, Unplayed unplayed,
                      std::function<QDateTime()> now, QObject* parent = nullptr);

    //! The entry has come due. An entry whose file is not there plays
    //! nothing and changes nothing (logged once as missing).
    void add(const ScheduledPlay& play);
    //! Another play was handed to the engine: the entry playing plays no more.
    void tookOver();
    //! Nothing more plays: the entry playing and those waiting end, logged
    //! as stopped where none of their times began.
    void clear();

    //! An entry is playing or waiting.
    [[nodiscard]] bool busy() const { return m_active.has_value() || !m_waiting.isEmpty(); }
    //! The entries waiting their turn.
    [[nodiscard]] qsizetype waiting() const { return m_waiting.size(); }

private:
    struct Part {
        QString file;
        bool chime{false};
        int pass{0};
    };
    struct Entry {
        ScheduledPlay play;
        QList<Part> parts;
        //! A part has been handed to the engine, and one of the entry's own times.
        bool started{false};
        bool begun{false};
        //! It waited: its first part carries the second it began.
        bool waited{false};
    };

    [[nodiscard]] static Entry entryOf(const ScheduledPlay& play);
    //! Something sounds in the engine (or is about to).
    [[nodiscard]] bool engineHeard() const;
    //! Hands the active entry's next part to the engine; an entry with no
    //! part left is done, and the next waiting one is looked at.
    void startNext();
    //! The active entry ends with outcome (Cut, Stopped) unless it began.
    void dropActive(PlayOutcome outcome);
    void logUnplayed(const Entry& entry, PlayOutcome outcome);
    void stateChanged();
    void noSoundOutput(const QString& path);
    //! Looks again once the engine's signals are over.
    void post();
    void pump();
    void pumpGuarded();

    IMediaEngine& m_engine;
    Start m_start;
    Unplayed m_unplayed;
    std::function<QDateTime()> m_now;
    std::optional<Entry> m_active;
    QList<Entry> m_waiting;
    //! The active entry's part is in the engine.
    bool m_partPlaying{false};
    QString m_partFile;
    //! A part is being handed over: what the engine says meanwhile is its.
    bool m_starting{false};
    bool m_posted{false};
};

} // namespace announcer
