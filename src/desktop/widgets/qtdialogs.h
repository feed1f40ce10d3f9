// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs.h"

namespace announcer {

//! IDialogs over the Qt standard dialogs and QMessageBox.
class QtDialogs final : public IDialogs {
public:
    void ShowInfo(QWidget* owner, const QString& title, const QString& text) override;
    bool Ask(QWidget* owner, const QString& title, const QString& text,
             const QString& yes) override;
    QString GetOpenFileName(QWidget* owner, const QString& initialFolder,
                            const QString& filter) override;
    QString GetSaveFileName(QWidget* owner, const QString& initialFolder, const QString& filter,
                            const QString& lastName) override;
    bool ConfirmReplace(QWidget* owner, const QString& fileName) override;
    bool RunProgress(QWidget* owner, const QString& title, const QString& label,
                     IProgressJob& job) override;
};

} // namespace announcer
