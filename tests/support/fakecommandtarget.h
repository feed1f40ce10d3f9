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
        //! The phone's address, for the remote page's calls.
        QString peer{};
        bool operator==(const Call&) const = default;
    };

    QList<Entry> list;
    QList<Call> calls;
    NowPlaying now;
    CommandResult sayResult;

    CommandResult playEntry(const QString& group, const QString& caption,
                            const PlaySource& source) override {
        const EntryLookup::Match match = EntryLookup::find(
            list.size(),
            [this](qsizetype i) {
                return EntryLookup::EntryView{list[i].group, list[i].caption, list[i].isSound};
            },
            group, caption);
        if (!match.sound)
            return match.otherOnly ? CommandResult::notASound(caption)
                                   : CommandResult::unknownEntry(caption);
        calls.append(
            {u"entry"_qs, list[*match.sound].group + u'|' + caption, source.origin, source.peer});
        return CommandResult::done();
    }
    //! Recorded as "entry" with the entry's place: "2 提醒|保管好财物".
    CommandResult playEntryAt(qsizetype index, const PlaySource& source) override {
        if (index < 0 || index >= list.size())
            return CommandResult::unknownEntry(QString::number(index));
        const Entry& entry = list[index];
        if (!entry.isSound)
            return CommandResult::notASound(entry.caption);
        calls.append({u"entry"_qs,
                      QString::number(index) + u' ' + entry.group + u'|' + entry.caption,
                      source.origin, source.peer});
        return CommandResult::done();
    }
    CommandResult playFile(const QString& path, const PlaySource& source) override {
        if (!QFileInfo(path).isFile())
            return CommandResult::fileMissing(path);
        calls.append({u"file"_qs, path, source.origin, source.peer});
        return CommandResult::done();
    }
    CommandResult say(const QString& text, Language language, const PlaySource& source) override {
        if (!sayResult.ok())
            return sayResult;
        calls.append({language == Language::English ? u"say en"_qs : u"say zh"_qs, text,
                      source.origin, source.peer});
        return CommandResult::done();
    }
    void stopAll(const PlaySource& source) override {
        calls.append({u"stop"_qs, {}, source.origin, source.peer});
        setState(State::Stopped);
    }
    void show() override { calls.append({u"show"_qs, {}, {}}); }
    [[nodiscard]] QList<Entry> entries() const override { return list; }
    [[nodiscard]] NowPlaying nowPlaying() const override { return now; }
    CommandResult pause() override {
        if (now.state != State::Playing)
            return CommandResult::nothingPlaying();
        calls.append({u"pause"_qs, {}, {}});
        setState(State::Paused);
        return CommandResult::done();
    }
    CommandResult resume(const PlaySource& source) override {
        if (now.file.isEmpty())
            return CommandResult::nothingPlaying();
        calls.append({u"resume"_qs, {}, source.origin, source.peer});
        setState(State::Playing);
        return CommandResult::done();
    }

    //! Changes what plays as a player would, with the signal.
    void setState(State state) {
        now.state = state;
        Q_EMIT nowPlayingChanged();
    }
};

} // namespace announcer
