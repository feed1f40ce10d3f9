// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commandresult.h"
#include "playsource.h"

#include <QList>
#include <QObject>
#include <QString>

namespace announcer {

//! The commands every way in from outside the window calls: the command line
//! (through the running copy's socket), D-Bus, hotkeys and media keys. Each
//! takes the origin the play log keeps (with the phone's address for the
//! remote page); every play goes through the same play-and-log path as a
//! double-click. Called on the GUI thread; no call
//! waits on anything outside the program.
class ICommandTarget : public QObject {
    Q_OBJECT
public:
    //! An entry of the catalogue, in the list's order.
    struct Entry {
        QString group;
        QString caption;
        //! A clip the player plays; else a program, document, folder or web
        //! address, which no way in from outside opens.
        bool isSound{false};
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    enum class Language { Chinese, English };

    enum class State { Stopped, Playing, Paused };
    //! What the player and speech are doing.
    struct NowPlaying {
        State state{State::Stopped};
        //! The entry's caption, else the file name; "语音合成" while only
        //! speech is heard; empty when nothing is open.
        QString title;
        //! The media's path; empty for speech and when nothing is open.
        QString file;
        //! Seconds; 0 when not known.
        double length{0};
        double position{0};
        bool speaking{false};
        friend bool operator==(const NowPlaying&, const NowPlaying&) = default;
    };

    using QObject::QObject;
    ~ICommandTarget() override = default;

    //! Plays the first sound entry in the list's order whose caption is
    //! caption, in the group of that name when group is not empty.
    //! UnknownEntry, or NotASound when only other entries have the caption.
    virtual CommandResult playEntry(const QString& group, const QString& caption,
                                    const PlaySource& source) = 0;
    //! Plays the entry at index of entries() (the one of several with the
    //! same caption the index names); UnknownEntry for an index outside the
    //! list, NotASound for an entry that is no clip.
    virtual CommandResult playEntryAt(qsizetype index, const PlaySource& source) = 0;
    //! Plays the regular file at the absolute path; FileMissing when there is none.
    virtual CommandResult playFile(const QString& path, const PlaySource& source) = 0;
    //! Speaks text in language as the speech tab's 试听 does; TextEmpty,
    //! TextTooLong, or Failed with the speech engine's error.
    virtual CommandResult say(const QString& text, Language language, const PlaySource& source) = 0;
    //! Stops the clip that plays and all speech.
    virtual void stopAll(const PlaySource& source) = 0;
    //! Brings the window back from the tray and to the front.
    virtual void show() = 0;
    [[nodiscard]] virtual QList<Entry> entries() const = 0;
    [[nodiscard]] virtual NowPlaying nowPlaying() const = 0;
    //! Pauses the clip that plays; NothingPlaying when none does.
    virtual CommandResult pause() = 0;
    //! Goes on with a paused clip, or plays the clip left open by a stop or
    //! its end again from the start (a new play, logged with origin);
    //! NothingPlaying when the player holds none.
    virtual CommandResult resume(const PlaySource& source) = 0;

    //! Pause while a clip plays, else resume: one play/pause key.
    CommandResult togglePause(const PlaySource& source);

Q_SIGNALS:
    //! What nowPlaying() gives has changed, apart from the position moving on.
    void nowPlayingChanged();
};

} // namespace announcer
