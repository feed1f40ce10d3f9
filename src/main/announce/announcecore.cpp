// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcecore.h"

#include "announcementqueue.h"

#include "commandlimits.h"
#include "commandslog.h"
#include "entrylookup.h"
#include "exception.h"
#include "ispeechsavewindow.h"
#include "paths.h"
#include "playfile.h"
#include "playlog.h"
#include "playtracker.h"
#include "readingfrontend.h"
#include "schedulerule.h"
#include "speecherror.h"
#include "speechjob.h"
#include "speechtexts.h"
#include "tspfilestream.h"
#include "tspvoice.h"
#include "voicecataloguebuilder.h"
#include "voicedispatch.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace announcer {

namespace {

//! Drops the file of a save that failed after its stream was opened: the
//! part written is no whole wave, and a file of that name from before stays
//! as it was. Later previews are heard through the default output again.
class DiscardOnFailure {
public:
    explicit DiscardOnFailure(TSpFileStream& stream)
        : m_stream{stream} {}
    ~DiscardOnFailure() {
        // Compares counts instead of asking whether an exception is in flight, so a guard made
        // while an earlier exception unwinds acts only on a new one. Leaving the scope normally or
        // by return discards nothing.
        if (std::uncaught_exceptions() > m_exceptions)
            m_stream.discard();
    }
    DiscardOnFailure(const DiscardOnFailure&) = delete;
    DiscardOnFailure& operator=(const DiscardOnFailure&) = delete;

private:
    TSpFileStream& m_stream;
    int m_exceptions{std::uncaught_exceptions()};
};

// Opening counts too: a clip still being opened has to be stopped as well, or it would start after
// the stop.
[[nodiscard]] bool holdsMedia(IMediaEngine::State state) {
    return state == IMediaEngine::State::Playing || state == IMediaEngine::State::Paused ||
           state == IMediaEngine::State::Opening;
}

//! The catalogue's entries in the list's order: group by group.
struct ListOrder {
    // Keeps a reference to the catalogue's items and pointers to its group headers, so the
    // catalogue must outlive this object. The methods that play hold their own shared pointer to
    // it for that reason.
    explicit ListOrder(const VoiceCatalogue& catalogue)
        : items{catalogue.Items} {
        for (const VoiceGroup& group : catalogue.Groups) {
            for (const qsizetype item : group.Items)
                order.append({&group.Header, item});
        }
    }
    // i is a place in the list, not an index into Items. With groups holding items {2, 0} and {1},
    // place 0 is item 2 and place 2 is item 1.
    [[nodiscard]] EntryLookup::EntryView view(qsizetype i) const {
        const VoiceItem& item = items.at(order.at(i).second);
        return {*order.at(i).first, item.Caption, VoiceCatalogueBuilder::isVoiceClip(item.Target)};
    }
    const QList<VoiceItem>& items;
    QList<std::pair<const QString*, qsizetype>> order;
};

//! What the log keeps of what was said: one line, cut short.
[[nodiscard]] QString saidText(const QString& text) {
    constexpr int Shown = 60;
    // Line breaks and runs of spaces become single spaces before the length is measured, so the
    // log entry stays on one line. A text of 75 characters is kept as its first 60 and an
    // ellipsis.
    QString said = text.simplified();
    if (said.size() > Shown)
        said = said.left(Shown) + u'…';
    return said;
}

} // namespace

AnnounceCore::AnnounceCore(AnnounceCoreParts parts, QObject* parent)
    : ICommandTarget(parent)
    , m_catalogue{std::make_shared<const VoiceCatalogue>()} {
    // Checked before anything is moved out of parts, because the code below uses the engine and
    // the clock without testing them.
    if (const char* missing = parts.missing())
        throw std::invalid_argument(std::string("AnnounceCore: the part ") + missing +
                                    " is missing");
    m_exePath = std::move(parts.exePath);
    m_desktop = std::move(parts.desktop);
    m_engine = std::move(parts.mediaEngine);
    m_speechEngine = std::move(parts.speechEngine);
    m_timeSource = std::move(parts.timeSource);
    // The order matters: the tracker takes the log by reference, and the queue's callbacks use the
    // tracker, the log and the clock.
    m_playLog = std::make_unique<PlayLog>(m_exePath + u"log"_qs);
    m_playTracker = std::make_unique<PlayTracker>(*m_engine, *m_playLog);
    // The queue plays through the tracker while there is one. After finishPlayLog() the same
    // callback plays the file on the engine directly, with no line from the tracker.
    m_queue = std::make_unique<AnnouncementQueue>(
        *m_engine,
        [this](const PlayLogLine& line) {
            const auto play = [this](const QString& file) { ::PlayFile(*m_engine, file); };
            if (m_playTracker)
                m_playTracker->play(line, play);
            else
                play(line.file);
        },
        [this](const PlayLogLine& line) { m_playLog->append(line); },
        [this] { return m_timeSource->now(); });

    // All three changes are passed on as one signal without details; a listener gets the current
    // state by calling nowPlaying().
    IMediaEngine* engine = m_engine.get();
    connect(engine, &IMediaEngine::stateChanged, this, &AnnounceCore::nowPlayingChanged);
    connect(engine, &IMediaEngine::mediaChanged, this, &AnnounceCore::nowPlayingChanged);
    connect(engine, &IMediaEngine::durationChanged, this, &AnnounceCore::nowPlayingChanged);
    // Not started here: watchSpeech() runs it only while speech is heard.
    m_speechWatch = new QTimer(this);
    m_speechWatch->setInterval(200);
    connect(m_speechWatch, &QTimer::timeout, this, &AnnounceCore::watchSpeech);
}

AnnounceCore::~AnnounceCore() {
    // The queue follows the engine; it goes first.
    m_queue.reset();
}

void AnnounceCore::loadCatalogue(const QIcon& programIcon,
                                 std::unique_ptr<QAbstractFileIconProvider> icons) {
    // Puts a new catalogue in place and leaves the old one untouched, so a play that still holds
    // the old pointer can finish with it.
    m_catalogue = std::make_shared<const VoiceCatalogue>(
        VoiceCatalogueBuilder(m_exePath, programIcon, std::move(icons)).build());
    // The remembered title may be a caption from the old catalogue, so it is dropped before
    // listeners are told to look again.
    m_titled = {};
    Q_EMIT catalogueChanged();
}

void AnnounceCore::playItem(const VoiceItem& item, PlayOrigin origin) {
    const VoiceItem entry = item; // a copy: playing may rebuild the catalogue
    dispatchVoiceItem(
        entry,
        [this, origin](const QString& fileName) {
            playLogged(fileName, origin, m_timeSource->now());
        },
        m_desktop.get());
}

CommandResult AnnounceCore::playEntry(const QString& group, const QString& caption,
                                      const PlaySource& source) {
    const std::shared_ptr<const VoiceCatalogue> catalogue = m_catalogue; // playing may rebuild it
    const ListOrder list(*catalogue);
    // A match is a place in the list, which list.order turns into an index into Items below.
    const EntryLookup::Match match = EntryLookup::find(
        list.order.size(), [&list](qsizetype i) { return list.view(i); }, group, caption);
    const QString name = group.isEmpty() ? caption : group + u'/' + caption;
    // otherOnly separates an entry that was found but is no voice clip from a name that matches
    // nothing.
    if (!match.sound)
        return match.otherOnly ? CommandResult::notASound(name) : CommandResult::unknownEntry(name);
    playLogged(list.items.at(list.order.at(*match.sound).second).Target, source,
               m_timeSource->now());
    return CommandResult::done();
}

// index counts places as entries() returns them. After loadCatalogue() the same number may stand
// for another entry.
CommandResult AnnounceCore::playEntryAt(qsizetype index, const PlaySource& source) {
    const std::shared_ptr<const VoiceCatalogue> catalogue = m_catalogue; // playing may rebuild it
    const ListOrder list(*catalogue);
    if (index < 0 || index >= list.order.size())
        return CommandResult::unknownEntry(QString::number(index));
    const EntryLookup::EntryView view = list.view(index);
    if (!view.isSound)
        return CommandResult::notASound(view.group + u'/' + view.caption);
    playLogged(list.items.at(list.order.at(index).second).Target, source, m_timeSource->now());
    return CommandResult::done();
}

CommandResult AnnounceCore::playFile(const QString& path, const PlaySource& source) {
    if (const CommandResult checked = CommandLimits::checkPath(path); !checked.ok())
        return checked;
    // isFile() also refuses a folder, which is then reported as a missing file.
    if (!QFileInfo(path).isFile())
        return CommandResult::fileMissing(path);
    playLogged(path, source, m_timeSource->now());
    return CommandResult::done();
}

// The shared way to the engine for plays asked for directly: entries, files and a resume of a
// finished clip. Scheduled entries go through the queue instead. A path that does not exist still
// goes on to the tracker, but leaves the scheduled entry that is playing in charge.
void AnnounceCore::playLogged(const QString& path, const PlaySource& source, const QDateTime& at,
                              bool late) {
    const auto play = [this](const QString& file) { ::PlayFile(*m_engine, file); };
    // A play that reaches the engine ends the scheduled entry playing.
    if (Paths::fileExists(path))
        m_queue->tookOver();
    // finishPlayLog() has removed the tracker; the file is still played, without a log line.
    if (!m_playTracker) {
        play(path);
        return;
    }
    PlayLogLine line{at, source.origin, late ? PlayOutcome::PlayedLate : PlayOutcome::Played, path};
    line.peer = source.peer;
    m_playTracker->play(line, play);
}

// Plays nothing itself: the entry joins the queue and reaches the engine through the callback
// given in the constructor. The chime is chosen now, from the rule as it stands when the entry is
// queued.
void AnnounceCore::playScheduled(const QString& path, const QDateTime& due, bool late,
                                 const ScheduleRule& rule) {
    m_queue->add({path, due, late, m_chime.chimeFor(rule), rule.times, rule.queue});
}

// Written straight to the log, since there is no play for the tracker to follow. The line carries
// the time the entry was due, not the present time.
void AnnounceCore::logUnplayed(const QString& path, const QDateTime& due, PlayOutcome why) {
    m_playLog->append({due, PlayOrigin::Schedule, why, path});
}

// Makes the voice on first use. Methods that only ask about speech or stop it test m_voice instead
// of calling this, so that they do not create a voice just to find it silent.
TSpVoice& AnnounceCore::voice() {
    if (!m_voice) {
        m_voice = std::make_unique<TSpVoice>(m_speechEngine());
        // Previews and saves read Chinese through the reading front end of the
        // data folder (its reading.ini read again when it changed), as
        // announcer --reading prints it.
        m_voice->setReading([folder = m_exePath](QStringView text) {
            return ReadingFrontEnd::forDataFolder(folder).read(text);
        });
    }
    return *m_voice;
}

CommandResult AnnounceCore::say(const QString& text, Language language, const PlaySource& source) {
    if (const CommandResult checked = CommandLimits::checkText(text); !checked.ok())
        return checked;
    // There is one voice, and during a save its output is the file being written; a text spoken
    // now would go through that same voice.
    if (saving())
        return CommandResult::failed(u"正在把文字保存为声音文件，请保存完成后再试。"_qs);
    // speak() reports failure by throwing. Here an Exception becomes a result for the one who gave
    // the command; exceptions of other types pass through.
    try {
        speak(text, language, source);
    } catch (const Exception& error) {
        qCInfo(lcCommands).noquote() << "speech asked for from outside failed:" << error.message();
        return CommandResult::failed(error.message());
    }
    return CommandResult::done();
}

void AnnounceCore::speak(const QString& text, Language language, const PlaySource& source) {
    TSpVoice& speaker = voice();
    // Previews play on the output announcements play on.
    m_speechEngine().setAudioDevice(m_audioDevice);
    // Returns before the speech has ended, so its end has to be noticed by watchSpeech().
    speaker.Speak(SpeechTexts::previewText(text, language == Language::Chinese ? 0 : 1),
                  TSpVoice::FlagAsync);
    watchSpeech();
    // Built after Speak() has returned: a text that could not be started throws first and leaves
    // no line saying it was played.
    PlayLogLine line{m_timeSource->now(), source.origin, PlayOutcome::Played, saidText(text)};
    line.spoken = source.origin != PlayOrigin::Speech;
    line.peer = source.peer;
    m_playLog->append(line);
}

// Asks for a name, renders the text into a wave file behind a progress box, then closes the file
// and reports success. Cancelling the name or the progress ends it quietly; a rendering error is
// thrown to the caller after the partial file is dropped.
void AnnounceCore::saveSpeech(const QString& memoText, ISpeechSaveWindow& window) {
    window.showInfo(SpeechTexts::estimateMessage(memoText));
    const QString text = SpeechTexts::saveText(memoText);

    if (!Paths::directoryExists(SpeechTexts::outputFolder(m_exePath)))
        Paths::forceDirectories(SpeechTexts::outputFolder(m_exePath));
    // A file the save would replace is replaced only when the user says so;
    // otherwise the dialog comes back with the name chosen.
    QString chosen;
    QString offered = m_saveFileName;
    for (;;) {
        chosen = window.getSaveFileName(SpeechTexts::dialogFolder(m_exePath),
                                        SpeechTexts::WaveFilter, offered);
        if (chosen.isEmpty())
            return;
        // The test for an existing file uses the name that will really be written, which
        // waveFileName() derives from the one chosen.
        const QString written = SpeechTexts::waveFileName(chosen);
        if (!Paths::fileExists(written) || window.confirmReplace(written))
            break;
        offered = chosen;
    }
    // Remembered only once a name is settled, so cancelling the dialog keeps the earlier
    // suggestion. A later rendering failure does not undo it.
    m_saveFileName = chosen;

    if (!m_fileStream)
        m_fileStream = std::make_unique<TSpFileStream>(m_speechEngine());
    // Fetched before the stream is opened, so a failure to create the voice leaves no open stream
    // behind.
    TSpVoice& speaker = voice();
    m_fileStream->SetFormatType(TSpFileStream::FormatType32kHz8BitMono);
    // From here until the stream is closed, saving() is true: say() refuses new texts and
    // stopAll() leaves the voice alone.
    m_fileStream->Open(SpeechTexts::waveFileName(chosen), TSpFileStream::ModeCreateForWrite, false);
    {
        // Covers the rendering only. The scope ends before Close(), so an exception thrown after
        // that point no longer discards the file.
        DiscardOnFailure discardOnFailure(*m_fileStream);
        // Applies to the next output that is set, so it has to come before SetAudioOutputStream().
        speaker.SetAllowAudioOutputFormatChangesOnNextSet(false);
        speaker.SetAudioOutputStream(m_fileStream.get());
        // The engine's worker renders the text, not waiting for a preview
        // still playing; meanwhile the event loop runs behind the progress
        // box, so the schedule clock keeps playing its entries on time.
        const std::shared_ptr<SpeechJob> job = speaker.speakAsync(text);
        const bool completed =
            window.runProgress(SpeechTexts::progressTitle(), SpeechTexts::progressLabel(), *job);
        // Returning is no exception, so the guard would not act; the partial file is discarded by
        // hand.
        if (!completed || job->cancelled()) {
            m_fileStream->discard();
            return;
        }
        // An error met while rendering arrives as text in the job. Throwing it here, inside the
        // guard's scope, also drops the file.
        if (!job->error().isEmpty())
            throw ESpeechError(job->error());
    }
    m_fileStream->Close();

    window.showInfo(SpeechTexts::successMessage(chosen));
    // Only a file saved in the program's folder makes the voice list load again; one saved
    // elsewhere leaves it as it is.
    if (SpeechTexts::savedInProgramFolder(chosen, m_exePath))
        window.loadVoiceList();
}

void AnnounceCore::stopAll(const PlaySource& source) {
    Q_UNUSED(source); // the stopped play's line tells the stop
    // Emptied before the engine is stopped, so no waiting entry is left to follow the stopped
    // clip.
    m_queue->clear();
    // Speech first: it stops within milliseconds and nothing waits on it.
    // The speech of a save being written is the save's.
    if (m_voice && !saving())
        m_voice->purge();
    if (holdsMedia(m_engine->playState()))
        m_engine->stop();
    // Brings the speaking state up to date at once instead of at the next timer tick.
    watchSpeech();
}

// Looks at the media engine alone: speech does not count, and a clip still opening gives
// nothingPlaying().
CommandResult AnnounceCore::pause() {
    if (m_engine->playState() != IMediaEngine::State::Playing)
        return CommandResult::nothingPlaying();
    m_engine->pause();
    return CommandResult::done();
}

CommandResult AnnounceCore::resume(const PlaySource& source) {
    switch (m_engine->playState()) {
    case IMediaEngine::State::Paused:
        // Continues the same play, so no new log line is made here.
        m_engine->play();
        return CommandResult::done();
    // Already under way, so repeating the command does no harm and does not start the clip again.
    case IMediaEngine::State::Playing:
    case IMediaEngine::State::Opening:
        return CommandResult::done();
    case IMediaEngine::State::Stopped:
    case IMediaEngine::State::Ended:
        if (m_engine->media().isEmpty())
            break;
        // A new play of the clip left open, logged as every play is.
        playLogged(m_engine->media(), source, m_timeSource->now());
        return CommandResult::done();
    case IMediaEngine::State::Closed:
        break;
    }
    return CommandResult::nothingPlaying();
}

void AnnounceCore::show() {
    Q_EMIT showWindowRequested();
}

QList<ICommandTarget::Entry> AnnounceCore::entries() const {
    const ListOrder list(*m_catalogue);
    QList<Entry> entries;
    entries.reserve(list.order.size());
    for (qsizetype i = 0; i < list.order.size(); ++i) {
        const EntryLookup::EntryView view = list.view(i);
        entries.append({view.group, view.caption, view.isSound});
    }
    return entries;
}

ICommandTarget::NowPlaying AnnounceCore::nowPlaying() const {
    NowPlaying now;
    now.speaking = m_voice && m_voice->isSpeaking();
    const IMediaEngine::State state = m_engine->playState();
    // A clip that has stopped or ended still gives its file, title and length; only the playing
    // and paused states are set below.
    if (!m_engine->media().isEmpty() && state != IMediaEngine::State::Closed) {
        now.file = Paths::toFileSystem(m_engine->media());
        now.title = titleOf(now.file);
        // A negative duration becomes 0. std::clamp below needs an upper bound no lower than 0,
        // and with a duration of -1 and a position of 3.2 both values come out as 0.
        now.length = std::max(m_engine->duration(), 0.0);
        now.position = std::clamp(m_engine->position(), 0.0, now.length);
        if (state == IMediaEngine::State::Playing || state == IMediaEngine::State::Opening)
            now.state = State::Playing;
        else if (state == IMediaEngine::State::Paused)
            now.state = State::Paused;
    }
    // Speech alone, not a save's: what plays is speech.
    if (now.speaking && !saving() && now.state == State::Stopped) {
        // Reached only when no clip plays or is paused. What a stopped clip had filled in is
        // replaced, so its file is not shown beside the speech title.
        now.state = State::Playing;
        now.title = u"语音合成"_qs;
        now.file.clear();
        now.length = now.position = 0;
    }
    return now;
}

// Remembers the last file and its title, so repeated calls during one clip do not search the
// catalogue again. file must be in the form Paths::toFileSystem() gives, as the targets are
// compared in that form; a file with no entry keeps its bare name.
QString AnnounceCore::titleOf(const QString& file) const {
    if (file != m_titled.first) {
        // The first entry that plays the file gives its caption, as the list
        // marks it.
        QString title = Paths::extractFileName(file);
        for (const VoiceItem& item : m_catalogue->Items) {
            if (Paths::toFileSystem(item.Target) == file) {
                title = item.Caption;
                break;
            }
        }
        m_titled = {file, title};
    }
    return m_titled.second;
}

// The open stream is the only mark of a running save, so every way out of saveSpeech() has to
// close or discard it.
bool AnnounceCore::saving() const {
    return m_fileStream && m_fileStream->isOpen();
}

// Finds the end of speech by asking: speak() and stopAll() call it at once, the timer every 200 ms
// while speech lasts. An end just after a tick is therefore noticed up to 200 ms later.
void AnnounceCore::watchSpeech() {
    const bool speaking = m_voice && m_voice->isSpeaking();
    // Starting a running QTimer would begin its interval anew, so it is started only when idle.
    if (speaking && !m_speechWatch->isActive())
        m_speechWatch->start();
    else if (!speaking)
        m_speechWatch->stop();
    if (speaking != m_speaking) {
        // Stored before the signal, so a listener that leads back here does not set off a second
        // one for the same change.
        m_speaking = speaking;
        Q_EMIT nowPlayingChanged();
    }
}

void AnnounceCore::setAudioOutput(const QString& device) {
    // Kept even when the engine already uses this device, because speak() hands it to the speech
    // engine before each preview.
    m_audioDevice = device;
    if (device != m_engine->currentAudioDevice())
        m_engine->setAudioDevice(device);
    // Speech takes it at its next preview (the speech engine starts on first use).
}

void AnnounceCore::finishPlayLog() {
    // The queue is emptied while the tracker still exists, since its entries play through it.
    // Plays after this call still work but get no tracker line.
    m_queue->clear();
    m_playTracker.reset();
}

} // namespace announcer
