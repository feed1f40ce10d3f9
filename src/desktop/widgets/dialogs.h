// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace announcer {

class IProgressJob;

//! The standard dialogs and message boxes the program shows, behind an
//! interface so that widget tests can answer them.
class IDialogs {
public:
    virtual ~IDialogs() = default;

    //! An information box with one OK button; returns when it is dismissed.
    virtual void ShowInfo(QWidget* owner, const QString& title, const QString& text) = 0;

    //! A question box with the buttons yes (the default) and 取消; true when
    //! yes was chosen.
    virtual bool ask(QWidget* owner, const QString& title, const QString& text,
                     const QString& yes) = 0;

    //! A file-open dialog; the chosen file's full path, or an empty text on cancel.
    virtual QString getOpenFileName(QWidget* owner, const QString& initialFolder,
                                    const QString& filter) = 0;

    //! A file-save dialog; the chosen name, or an empty text on cancel.
    //! lastName, the name chosen last time, is offered again: in its own
    //! folder while that folder exists, else in initialFolder.
    virtual QString getSaveFileName(QWidget* owner, const QString& initialFolder,
                                    const QString& filter, const QString& lastName) = 0;

    //! Asks whether the existing file fileName may be replaced (是 / 否, 否
    //! the default, as Esc and closing the box answer): true for 是.
    virtual bool confirmReplace(QWidget* owner, const QString& fileName) = 0;

    //! Waits for job with the event loop running (timers, the schedule clock,
    //! repaints go on), behind a modal box that shows how far it is and offers
    //! a cancel button. label is the box's text: "%1" becomes Done() and "%2"
    //! Total(). Returns once the job has finished: true when it ended by
    //! itself, false when the user cancelled it (job.Cancel() was called).
    virtual bool runProgress(QWidget* owner, const QString& title, const QString& label,
                             IProgressJob& job) = 0;
};

} // namespace announcer
