// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "icommandtarget.h"

#include <utility>

class TFrmMain;
struct VoiceItem;

namespace announcer {

//! The commands from outside the window carried out by the window's own
//! routines: PlayLogged for every play, StopAllSound, the speech tab's
//! preview, the voice list's catalogue and the tray icon's return. It also
//! gives the window its media keys (XF86AudioStop stops all sound, the play
//! and pause keys pause and resume the player), which reach it while it has
//! the focus and no desktop takes them for its media controls.
class WindowCommandTarget final : public ICommandTarget {
    Q_OBJECT
public:
    explicit WindowCommandTarget(TFrmMain& window);

    CommandResult playEntry(const QString& group, const QString& caption,
                            PlayOrigin origin) override;
    CommandResult playFile(const QString& path, PlayOrigin origin) override;
    CommandResult say(const QString& text, Language language, PlayOrigin origin) override;
    void stopAll(PlayOrigin origin) override;
    void show() override;
    [[nodiscard]] QList<Entry> entries() const override;
    [[nodiscard]] NowPlaying nowPlaying() const override;
    CommandResult pause() override;
    CommandResult resume(PlayOrigin origin) override;

private:
    void play(const QString& path, PlayOrigin origin);
    void watchSpeech();
    //! A speech save is being written (the voice speaks into its file).
    [[nodiscard]] bool saving() const;
    //! The caption of the entry that plays file, else its file name.
    [[nodiscard]] QString titleOf(const QString& file) const;

    TFrmMain& m_window;
    //! The file titleOf last looked up, its title, and the catalogue's
    //! entries it was found in (a rebuilt list has others).
    mutable std::pair<QString, QString> m_titled;
    mutable const ::VoiceItem* m_titledIn{nullptr};
    bool m_speaking{false};
};

} // namespace announcer
