#pragma once

#include "dialogs.h"

#include <QStringList>

//! Answers dialogs from queued replies and records what was shown.
class FakeDialogs final : public IDialogs {
public:
    void ShowInfo(QWidget*, const QString& title, const QString& text) override {
        infos << title + u'|' + text;
    }
    void ShowError(QWidget*, const QString& title, const QString& text) override {
        errors << title + u'|' + text;
    }
    QString GetOpenFileName(QWidget*, const QString& initialFolder,
                            const QString& filter) override {
        openRequests << initialFolder + u'|' + filter;
        return openReplies.isEmpty() ? QString() : openReplies.takeFirst();
    }
    QString GetSaveFileName(QWidget*, const QString& initialFolder, const QString& filter,
                            const QString& lastName) override {
        saveRequests << initialFolder + u'|' + filter + u'|' + lastName;
        return saveReplies.isEmpty() ? QString() : saveReplies.takeFirst();
    }

    QStringList infos, errors, openRequests, saveRequests;
    QStringList openReplies, saveReplies;
};
