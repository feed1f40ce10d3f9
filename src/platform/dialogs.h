#pragma once

#include <QString>

class QWidget;

//! The standard dialogs and message boxes the program shows, behind an
//! interface so that widget tests can answer them.
class IDialogs {
public:
    virtual ~IDialogs() = default;

    //! An information box with one OK button; returns when it is dismissed.
    virtual void ShowInfo(QWidget* owner, const QString& title, const QString& text) = 0;

    //! An error-icon box with one OK button.
    virtual void ShowError(QWidget* owner, const QString& title, const QString& text) = 0;

    //! A file-open dialog; the chosen file's full path, or an empty text on cancel.
    virtual QString GetOpenFileName(QWidget* owner, const QString& initialFolder,
                                    const QString& filter) = 0;

    //! A file-save dialog; the chosen name, or an empty text on cancel.
    //! lastName is offered again as the proposed name.
    virtual QString GetSaveFileName(QWidget* owner, const QString& initialFolder,
                                    const QString& filter, const QString& lastName) = 0;
};
