// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowcommandtarget.h"

#include "commandlimits.h"
#include "commandslog.h"
#include "entrylookup.h"
#include "errorguard.h"
#include "exception.h"
#include "paths.h"
#include "tfrmmain.h"
#include "tspfilestream.h"
#include "tspvoice.h"
#include "tvoicelistview.h"
#include "twindowsmediaplayer.h"
#include "voicecataloguebuilder.h"

#include <QFileInfo>

#include <QShortcut>
#include <QTimer>
#include <algorithm>

namespace announcer {

namespace {

//! The catalogue's entries in the list's order: group by group.
struct ListOrder {
    // Flattens the groups into one sequence. With groups A holding items 0 and 2 and B holding
    // item 1, order becomes (A,0), (A,2), (B,1), so position 2 stands for item 1. A group without
    // items adds nothing.
    explicit ListOrder(const VoiceCatalogue& catalogue)
        : items{catalogue.Items} {
        for (const VoiceGroup& group : catalogue.Groups) {
            for (const qsizetype item : group.Items)
                order.append({&group.Header, item});
        }
    }
    // i is a position in order, not an index into items, and must be below order.size(); at() does
    // not accept anything else.
    [[nodiscard]] EntryLookup::EntryView view(qsizetype i) const {
        const VoiceItem& item = items.at(order.at(i).second);
        return {*order.at(i).first, item.Caption, VoiceCatalogueBuilder::IsVoiceClip(item.Target)};
    }
    // This reference and the header pointers in order point into the catalogue, so a ListOrder
    // must not outlive it or be used after the list is rebuilt. The methods below make one afresh
    // for each call.
    const QList<VoiceItem>& items;
    QList<std::pair<const QString*, qsizetype>> order;
};

} // namespace

// The window must already have its player and speech timer here, as both are connected at once.
// The three engine signals all become nowPlayingChanged, which carries no data: a listener calls
// nowPlaying() for the details. Position changes are not passed on.
WindowCommandTarget::WindowCommandTarget(TFrmMain& window)
    : ICommandTarget(&window)
    , m_window{window} {
    IMediaEngine& engine = window.wndwsmdplyr1->engine();
    connect(&engine, &IMediaEngine::stateChanged, this, &ICommandTarget::nowPlayingChanged);
    connect(&engine, &IMediaEngine::mediaChanged, this, &ICommandTarget::nowPlayingChanged);
    connect(&engine, &IMediaEngine::durationChanged, this, &ICommandTarget::nowPlayingChanged);
    // Speech is polled: each tick compares the voice's state with the one last seen.
    connect(window.m_speechWatch, &QTimer::timeout, this, &WindowCommandTarget::watchSpeech);

    const auto key = [this, &window](Qt::Key key, auto action) {
        auto* shortcut = new QShortcut(QKeySequence(key), &window);
        // Application-wide context lets the key work while another window of the program, such as
        // a dialog, is the active one.
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, Guarded(action));
    };
    key(Qt::Key_MediaStop, [this] { stopAll(PlayOrigin::MediaControl); });
    // The three keys share one action, so the play key and the pause key are not told apart.
    for (const Qt::Key toggle :
         {Qt::Key_MediaPlay, Qt::Key_MediaPause, Qt::Key_MediaTogglePlayPause})
        key(toggle, [this] { togglePause(PlayOrigin::MediaControl); });
}

// Every play that starts a clip from its beginning comes through here, from playEntry, playFile
// and resume, so that each is logged with its origin and the window's own clock.
void WindowCommandTarget::play(const QString& path, PlayOrigin origin) {
    m_window.PlayLogged(path, origin, m_window.m_timeSource->Now());
}

CommandResult WindowCommandTarget::playEntry(const QString& group, const QString& caption,
                                             PlayOrigin origin) {
    const ListOrder list(m_window.lv1->Catalogue());
    // The search sees the entries only through view(), and a match comes back as a position in
    // list.order, which has to be mapped to an item index before items is read.
    const EntryLookup::Match match = EntryLookup::Find(
        list.order.size(), [&list](qsizetype i) { return list.view(i); }, group, caption);
    // Used in the error answers alone: group "A" and caption "B" give "A/B", an empty group just
    // "B".
    const QString name = group.isEmpty() ? caption : group + u'/' + caption;
    if (!match.sound)
        return match.otherOnly ? CommandResult::NotASound(name) : CommandResult::UnknownEntry(name);
    // A copy: playing may rebuild the list.
    const QString target = list.items.at(list.order.at(*match.sound).second).Target;
    play(target, origin);
    return CommandResult::Done();
}

CommandResult WindowCommandTarget::playFile(const QString& path, PlayOrigin origin) {
    // The path's limits are checked before the disk is touched.
    if (const CommandResult checked = CommandLimits::CheckPath(path); !checked.Ok())
        return checked;
    // isFile() is false for a folder as well as for a missing path, so both are answered as a
    // missing file.
    if (!QFileInfo(path).isFile())
        return CommandResult::FileMissing(path);
    play(path, origin);
    return CommandResult::Done();
}

CommandResult WindowCommandTarget::say(const QString& text, Language language, PlayOrigin origin) {
    if (const CommandResult checked = CommandLimits::CheckText(text); !checked.Ok())
        return checked;
    // The voice speaks into the wave file while a save runs.
    if (saving())
        return CommandResult::Failed(u"正在把文字保存为声音文件，请保存完成后再试。"_qs);
    // A speech failure becomes a result for the caller instead of an exception passing through
    // whatever carried the command here.
    try {
        m_window.SpeakLogged(text, language == Language::English ? 1 : 0, origin);
    } catch (const Exception& error) {
        qCInfo(lcCommands).noquote() << "speech asked for from outside failed:" << error.message();
        return CommandResult::Failed(error.message());
    }
    // Checked at once, so that listeners hear of the new speech without waiting for the next timer
    // tick.
    watchSpeech();
    return CommandResult::Done();
}

void WindowCommandTarget::stopAll(PlayOrigin origin) {
    Q_UNUSED(origin); // the play log tells the stop by its plays' outcome
    if (saving()) {
        // The speech being heard is the save being written: the clip alone stops.
        IMediaEngine& engine = m_window.wndwsmdplyr1->engine();
        // Only an open media is stopped. The voice is left alone, since stopping it would cut
        // short the file being saved.
        if (engine.PlayState() != IMediaEngine::State::Closed)
            m_window.wndwsmdplyr1->controls().stop();
        m_window.ShowNowPlaying();
        return;
    }
    m_window.StopAllSound();
    watchSpeech();
}

void WindowCommandTarget::show() {
    m_window.cltrycn1MouseDown();
}

// Gives the entries in the same order playEntry searches them. Those that are not sound clips are
// listed too, with isSound false.
QList<ICommandTarget::Entry> WindowCommandTarget::entries() const {
    const ListOrder list(m_window.lv1->Catalogue());
    QList<Entry> entries;
    entries.reserve(list.order.size());
    for (qsizetype i = 0; i < list.order.size(); ++i) {
        const EntryLookup::EntryView view = list.view(i);
        entries.append({view.group, view.caption, view.isSound});
    }
    return entries;
}

ICommandTarget::NowPlaying WindowCommandTarget::nowPlaying() const {
    const IMediaEngine& engine = m_window.wndwsmdplyr1->engine();
    NowPlaying now;
    // While a save runs the voice is busy but writes to a file, so it does not count as speaking.
    now.speaking = m_window.spvc1 && m_window.spvc1->IsSpeaking() && !saving();
    const IMediaEngine::State state = engine.PlayState();
    if (!engine.Media().isEmpty() && state != IMediaEngine::State::Closed) {
        // A media that is stopped or played to its end still gives its file, title and length;
        // only now.state is left at its initial value.
        now.file = Paths::ToFileSystem(engine.Media());
        now.title = titleOf(now.file);
        now.length = std::max(engine.Duration(), 0.0);
        // The position is kept within the length: 10.2 of 10 seconds gives 10, and while the
        // duration is unknown (0) the position is 0 too.
        now.position = std::clamp(engine.Position(), 0.0, std::max(now.length, 0.0));
        // A clip still being opened is reported as playing already.
        if (state == IMediaEngine::State::Playing || state == IMediaEngine::State::Opening)
            now.state = State::Playing;
        else if (state == IMediaEngine::State::Paused)
            now.state = State::Paused;
    }
    // A clip that is playing or paused takes precedence over speech. Speech replaces a stopped
    // clip's details, with length and position 0 as it has neither.
    if (now.speaking && now.state == State::Stopped) {
        now.state = State::Playing;
        now.title = u"语音合成"_qs;
        now.file.clear();
        now.length = now.position = 0;
    }
    return now;
}

// Acts on the player alone: while only speech is heard the answer is NothingPlaying.
CommandResult WindowCommandTarget::pause() {
    IMediaEngine& engine = m_window.wndwsmdplyr1->engine();
    if (engine.PlayState() != IMediaEngine::State::Playing)
        return CommandResult::NothingPlaying();
    engine.Pause();
    return CommandResult::Done();
}

CommandResult WindowCommandTarget::resume(PlayOrigin origin) {
    IMediaEngine& engine = m_window.wndwsmdplyr1->engine();
    switch (engine.PlayState()) {
    case IMediaEngine::State::Paused:
        // Continues the same play, so nothing new is logged.
        engine.Play();
        return CommandResult::Done();
    case IMediaEngine::State::Stopped:
    case IMediaEngine::State::Ended:
        if (engine.Media().isEmpty())
            break;
        // A new play of the clip left open: logged as every play is.
        play(engine.Media(), origin);
        return CommandResult::Done();
    case IMediaEngine::State::Playing:
    case IMediaEngine::State::Opening:
        // Already under way: answered as done, with nothing changed.
        return CommandResult::Done();
    case IMediaEngine::State::Closed:
        break;
    }
    return CommandResult::NothingPlaying();
}

// Remembers the last answer, so repeated nowPlaying() calls for one clip do not walk all entries
// again. file must already be in the form Paths::ToFileSystem gives, as the comparison below
// converts only the entry's side.
QString WindowCommandTarget::titleOf(const QString& file) const {
    const QList<VoiceItem>& items = m_window.lv1->Catalogue().Items;
    if (file != m_titled.first || items.constData() != m_titledIn) {
        // The first entry that plays the file gives its caption, as the list
        // marks it.
        QString title = Paths::ExtractFileName(file);
        // When several entries have the same target, the one lowest in Items wins, whatever group
        // it is shown in. With no match the file name stays as the title.
        for (const VoiceItem& item : items) {
            if (Paths::ToFileSystem(item.Target) == file) {
                title = item.Caption;
                break;
            }
        }
        m_titled = {file, title};
        m_titledIn = items.constData();
    }
    return m_titled.second;
}

bool WindowCommandTarget::saving() const {
    return m_window.spflstrm1 && m_window.spflstrm1->IsOpen();
}

// Emits on a change only, so the timer, say() and stopAll() may all call it freely. It looks at
// the voice itself, saves included; nowPlaying() is what leaves those out.
void WindowCommandTarget::watchSpeech() {
    const bool speaking = m_window.spvc1 && m_window.spvc1->IsSpeaking();
    if (speaking != m_speaking) {
        m_speaking = speaking;
        Q_EMIT nowPlayingChanged();
    }
}

} // namespace announcer
