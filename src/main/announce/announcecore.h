// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "announcecoreparts.h"
#include "chimesetting.h"
#include "icommandtarget.h"
#include "playlogline.h"
#include "voicecatalogue.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <utility>

class QAbstractFileIconProvider;
class QIcon;
class QTimer;
class TSpFileStream;
class TSpVoice;

namespace announcer {

class AnnouncementQueue;
class ISpeechSaveWindow;
struct ScheduleRule;
class PlayLog;
class PlayTracker;

//! What the program does, below its window: the catalogue, the media engine
//! and what it plays, speech previews and saves, stopping all sound, and the
//! play log that follows every play to its outcome. The window's handlers,
//! its keys and its menus call its commands, and so does every way in from
//! outside the window (the commands of ICommandTarget); each play names its
//! origin, and every play, whatever its origin, goes through playLogged.
//!
//! The commands (each on the GUI thread; none waits for a sound to end):
//! | command       | asked for by                                        |
//! |---------------|-----------------------------------------------------|
//! | playItem      | a double-click, Enter in the voice list             |
//! | playEntry     | the command line, D-Bus, a hotkey (by caption)       |
//! | playEntryAt   | the remote page (by its place in the list)           |
//! | playFile      | the command line, D-Bus (by path)                    |
//! | playScheduled | the schedule clock (at an entry's second)            |
//! | speak         | 试听                                                 |
//! | say           | the command line, D-Bus, the remote page (checked)   |
//! | saveSpeech    | the speech tab's 保存                                |
//! | stopAll       | Esc, the corner's stop, hotkeys, media keys, MPRIS,  |
//! |               | the remote page                                      |
//! | pause, resume | media keys, MPRIS                                    |
//! | show          | a later start, MPRIS's Raise, D-Bus                  |
class AnnounceCore final : public ICommandTarget {
    Q_OBJECT
public:
    //! Throws std::invalid_argument when a part is missing. The play log is
    //! bound to the program folder's "log" folder, written from the first play.
    explicit AnnounceCore(AnnounceCoreParts parts, QObject* parent = nullptr);
    //! A play still followed is logged as stopped.
    ~AnnounceCore() override;
    AnnounceCore(const AnnounceCore&) = delete;
    AnnounceCore& operator=(const AnnounceCore&) = delete;

    [[nodiscard]] const QString& exePath() const noexcept { return m_exePath; }
    //! The media engine every file plays through; the player control shows it.
    [[nodiscard]] IMediaEngine& mediaEngine() const noexcept { return *m_engine; }

    //! Builds the catalogue afresh from "lumo.ini" and the folders it names
    //! (LoadVoiceList's work): programIcon is image 0, icons gives the
    //! desktop's pictures. Emits catalogueChanged.
    void loadCatalogue(const QIcon& programIcon, std::unique_ptr<QAbstractFileIconProvider> icons);
    //! The catalogue built last; empty before the first build. The voice
    //! list shows this one.
    [[nodiscard]] const std::shared_ptr<const VoiceCatalogue>& catalogue() const noexcept {
        return m_catalogue;
    }

    //! Plays item as a double-click does: a clip is played and logged (a
    //! missing file too: 文件不存在), anything else is handed to the desktop
    //! (its refusal is ignored).
    void playItem(const VoiceItem& item, PlayOrigin origin);
    //! PlayFile, followed to its outcome in the play log: at is the moment
    //! logged (a scheduled entry's second); late marks a catch-up. After
    //! finishPlayLog the file plays unlogged.
    void playLogged(const QString& path, const PlaySource& source, const QDateTime& at,
                    bool late = false);
    //! A scheduled entry come due (late marks a catch-up), played as its
    //! rule says: after the chime (as the chime setting and the rule have
    //! it), times times over, cutting what plays or waiting its turn
    //! (AnnouncementQueue); each part through the play log.
    void playScheduled(const QString& path, const QDateTime& due, bool late,
                       const ScheduleRule& rule);
    //! The chime before scheduled entries from now on.
    void setChime(const ChimeSetting& chime) { m_chime = chime; }
    [[nodiscard]] const ChimeSetting& chime() const noexcept { return m_chime; }
    //! Scheduled entries waiting for their turn, and the one playing.
    [[nodiscard]] const AnnouncementQueue& announcements() const noexcept { return *m_queue; }

    //! A scheduled entry due that did not play, logged with why: missed
    //! (错过) or kept silent by an exception day (休息日).
    void logUnplayed(const QString& path, const QDateTime& due, PlayOutcome why);

    //! Speaks text in language on the chosen sound output (a preview),
    //! behind what is still being said, and logs what was said (speech asked
    //! for from elsewhere than the speech tab is marked so). Raises
    //! ESpeechError when speech cannot be had.
    void speak(const QString& text, Language language, const PlaySource& source);
    //! Saves memoText as a Chinese wave file, in this order: the estimate
    //! box; the output folder made when missing; the save dialog, offering
    //! the name chosen last (a file the save would replace is replaced only
    //! when the window's question allows it, else the dialog comes back with
    //! the name chosen); the wave rendered behind the progress box; the
    //! success box; the voice list rebuilt when the file lies in the program
    //! folder. Cancelling the dialog or the progress ends it quietly (a
    //! partial file is removed); a failure of the speech engine raises
    //! ESpeechError with nothing left under the name but what was there.
    void saveSpeech(const QString& memoText, ISpeechSaveWindow& window);

    //! The first sound entry in the list's order with the caption (in the
    //! group, when one is named); UnknownEntry, or NotASound when only
    //! entries that are no clips have it.
    CommandResult playEntry(const QString& group, const QString& caption,
                            const PlaySource& source) override;
    //! The entry at index of entries(), played as playEntry plays one (a
    //! clip whose file is gone is logged as 文件不存在).
    CommandResult playEntryAt(qsizetype index, const PlaySource& source) override;
    //! A regular file at an absolute path, played and logged; FileMissing
    //! (nothing logged) when there is none.
    CommandResult playFile(const QString& path, const PlaySource& source) override;
    //! speak, checked first (TextEmpty, TextTooLong); refused while a save is
    //! being written (the voice speaks into the file then); the speech
    //! engine's error is the answer (Failed), not an error box.
    CommandResult say(const QString& text, Language language, const PlaySource& source) override;
    //! Stops the clip that plays and all speech, queued or being heard, at
    //! once, and the scheduled entries playing or waiting their turn; with nothing playing, no call
    //! reaches the media engine. While a save is being written only the clip stops. The stopped
    //! play is logged as stopped (已停止) with its own origin; the stop's origin (the window's Esc
    //! and stop button are media controls) is not logged.
    void stopAll(const PlaySource& source) override;
    //! Asks for the window back from the tray and in front (showWindowRequested).
    void show() override;
    [[nodiscard]] QList<Entry> entries() const override;
    //! What plays; speaking is true while speech is queued, rendered (a
    //! save's too) or heard.
    [[nodiscard]] NowPlaying nowPlaying() const override;
    CommandResult pause() override;
    CommandResult resume(const PlaySource& source) override;

    //! Media and speech play on the output named (the media engine's name)
    //! from now on; speech takes it at its next preview.
    void setAudioOutput(const QString& device);
    //! The output chosen last; empty before the first choice.
    [[nodiscard]] const QString& audioOutput() const noexcept { return m_audioDevice; }

    [[nodiscard]] PlayLog& playLog() const noexcept { return *m_playLog; }
    //! Logs the play still followed as stopped and follows no play from now
    //! on: the program ends (the window's FormDestroy, before the player stops).
    void finishPlayLog();

    //! The voice (SAPI's SpVoice) of previews and saves, made on first use
    //! with the speech engine (which may raise ESpeechError).
    [[nodiscard]] TSpVoice& voice();
    //! The wave file stream of saves; nullptr before the first save.
    [[nodiscard]] TSpFileStream* fileStream() const noexcept { return m_fileStream.get(); }
    //! The save dialog's last chosen name (without ".wav"), offered again.
    [[nodiscard]] const QString& saveFileName() const noexcept { return m_saveFileName; }

Q_SIGNALS:
    //! catalogue() is a new one.
    void catalogueChanged();
    //! show was asked for.
    void showWindowRequested();

private:
    //! A save is being written: the voice speaks into its file.
    [[nodiscard]] bool saving() const;
    //! Tells when speech begins or ends; watches while it goes on.
    void watchSpeech();
    //! The caption of the first entry that plays file, else its file name.
    [[nodiscard]] QString titleOf(const QString& file) const;

    QString m_exePath;
    std::shared_ptr<IDesktop> m_desktop;
    std::unique_ptr<IMediaEngine> m_engine;
    SpeechEngineLoader m_speechEngine;
    std::shared_ptr<ITimeSource> m_timeSource;
    std::shared_ptr<const VoiceCatalogue> m_catalogue;
    std::unique_ptr<PlayLog> m_playLog;
    std::unique_ptr<PlayTracker> m_playTracker;
    std::unique_ptr<AnnouncementQueue> m_queue;
    ChimeSetting m_chime;
    std::unique_ptr<TSpVoice> m_voice;
    std::unique_ptr<TSpFileStream> m_fileStream;
    QString m_saveFileName;
    QString m_audioDevice;
    //! Follows speech, which reports no progress of its own.
    QTimer* m_speechWatch{};
    bool m_speaking{false};
    //! The file titleOf last looked up and its title, for this catalogue.
    mutable std::pair<QString, QString> m_titled;
};

} // namespace announcer
