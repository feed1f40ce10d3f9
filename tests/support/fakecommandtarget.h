// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entrylookup.h"
#include "icommandtarget.h"

#include <QFileInfo>
#include <QList>
#include <QString>

namespace announcer {

//! A command target over a list of entries that records what it was asked
//! to do; it plays and speaks nothing.
//! (No Q_OBJECT: it adds no signals, and support headers are not run through moc.)
class FakeCommandTarget : public ICommandTarget {
public:
    struct Call {
        QString what; //!< "entry", "file", "say", "stop", "show", "pause", "resume"
        QString argument;
        PlayOrigin origin{PlayOrigin::Schedule};
        bool operator==(const Call&) const = default;
    };

    QList<Entry> list;
    QList<Call> calls;
    NowPlaying now;
    CommandResult sayResult;

    CommandResult playEntry(const QString& group, const QString& caption,
                            PlayOrigin origin) override {
        const EntryLookup::Match match = EntryLookup::Find(
            list.size(),
            [this](qsizetype i) {
                return EntryLookup::EntryView{list[i].group, list[i].caption, list[i].isSound};
            },
            group, caption);
        if (!match.sound)
            return match.otherOnly ? CommandResult::NotASound(caption)
                                   : CommandResult::UnknownEntry(caption);
        calls.append({u"entry"_qs, list[*match.sound].group + u'|' + caption, origin});
        return CommandResult::Done();
    }
    CommandResult playFile(const QString& path, PlayOrigin origin) override {
        if (!QFileInfo(path).isFile())
            return CommandResult::FileMissing(path);
        calls.append({u"file"_qs, path, origin});
        return CommandResult::Done();
    }
    CommandResult say(const QString& text, Language language, PlayOrigin origin) override {
        if (!sayResult.Ok())
            return sayResult;
        calls.append({language == Language::English ? u"say en"_qs : u"say zh"_qs, text, origin});
        return CommandResult::Done();
    }
    void stopAll(PlayOrigin origin) override {
        calls.append({u"stop"_qs, {}, origin});
        setState(State::Stopped);
    }
    void show() override { calls.append({u"show"_qs, {}, {}}); }
    [[nodiscard]] QList<Entry> entries() const override { return list; }
    [[nodiscard]] NowPlaying nowPlaying() const override { return now; }
    CommandResult pause() override {
        if (now.state != State::Playing)
            return CommandResult::NothingPlaying();
        calls.append({u"pause"_qs, {}, {}});
        setState(State::Paused);
        return CommandResult::Done();
    }
    CommandResult resume(PlayOrigin origin) override {
        if (now.file.isEmpty())
            return CommandResult::NothingPlaying();
        calls.append({u"resume"_qs, {}, origin});
        setState(State::Playing);
        return CommandResult::Done();
    }

    //! Changes what plays as a player would, with the signal.
    void setState(State state) {
        now.state = state;
        Q_EMIT nowPlayingChanged();
    }
};

} // namespace announcer
