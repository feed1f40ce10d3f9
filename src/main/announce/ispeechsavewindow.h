// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {

class IProgressJob;

//! What a speech save asks of the window: its boxes, its save dialog and
//! the voice list, in the order AnnounceCore::saveSpeech gives. Every call is
//! modal: it returns once the user has answered, while the event loop runs
//! (the schedule clock goes on playing).
class ISpeechSaveWindow {
public:
    virtual ~ISpeechSaveWindow() = default;

    //! The information box titled "提示" (ShowInfo), modal to the window.
    virtual void showInfo(const QString& text) = 0;
    //! The save dialog (dlgSave1) in folder with filter, offering offered;
    //! the name chosen, or empty when the user cancelled.
    virtual QString getSaveFileName(const QString& folder, const QString& filter,
                                    const QString& offered) = 0;
    //! Whether file, which exists, may be replaced.
    virtual bool confirmReplace(const QString& file) = 0;
    //! Shows job's progress until it has finished (true), or the user
    //! cancelled it (false).
    virtual bool runProgress(const QString& title, const QString& label, IProgressJob& job) = 0;
    //! Rebuilds the voice list (LoadVoiceList): the save wrote into the
    //! program folder, where the catalogue may list the new file.
    virtual void loadVoiceList() = 0;
};

} // namespace announcer
