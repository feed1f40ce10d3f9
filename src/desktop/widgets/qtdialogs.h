// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs.h"

namespace announcer {

//! IDialogs over the Qt standard dialogs and QMessageBox.
class QtDialogs final : public IDialogs {
public:
    void ShowInfo(QWidget* owner, const QString& title, const QString& text) override;
    // Closing the box or pressing Esc gives false, since only the yes button counts as consent.
    bool ask(QWidget* owner, const QString& title, const QString& text,
             const QString& yes) override;
    QString getOpenFileName(QWidget* owner, const QString& initialFolder,
                            const QString& filter) override;
    // Does not ask before overwriting; that is left to the caller, through confirmReplace().
    QString getSaveFileName(QWidget* owner, const QString& initialFolder, const QString& filter,
                            const QString& lastName) override;
    bool confirmReplace(QWidget* owner, const QString& fileName) override;
    // If the event loop ends before the job does, the job is cancelled and the call blocks until
    // it has stopped, then returns false.
    bool runProgress(QWidget* owner, const QString& title, const QString& label,
                     IProgressJob& job) override;
};

} // namespace announcer
