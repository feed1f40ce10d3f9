// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs.h"
#include "iprogressjob.h"

#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <functional>
#include <thread>

namespace announcer {

//! Answers dialogs from queued replies and records what was shown.
class FakeDialogs final : public IDialogs {
public:
    void ShowInfo(QWidget*, const QString& title, const QString& text) override {
        infos << title + u'|' + text;
    }
    bool ask(QWidget*, const QString& title, const QString& text, const QString& yes) override {
        questions << title + u'|' + text + u'|' + yes;
        return !askReplies.isEmpty() && askReplies.takeFirst();
    }
    QString getOpenFileName(QWidget*, const QString& initialFolder,
                            const QString& filter) override {
        openRequests << initialFolder + u'|' + filter;
        return openReplies.isEmpty() ? QString() : openReplies.takeFirst();
    }
    QString getSaveFileName(QWidget*, const QString& initialFolder, const QString& filter,
                            const QString& lastName) override {
        saveRequests << initialFolder + u'|' + filter + u'|' + lastName;
        return saveReplies.isEmpty() ? QString() : saveReplies.takeFirst();
    }

    //! Takes its answer from replaceReplies; 是 when none is queued.
    bool confirmReplace(QWidget*, const QString& fileName) override {
        replaceQuestions << fileName;
        if (onReplaceQuestion)
            onReplaceQuestion(fileName);
        return replaceReplies.isEmpty() || replaceReplies.takeFirst();
    }

    //! Runs the event loop until the job finishes. Each round calls
    //! onProgress (the test's view into the box while it is up), then cancels
    //! the job once cancelWhen says so, as the box's 取消 would.
    bool runProgress(QWidget*, const QString& title, const QString& label,
                     IProgressJob& job) override {
        progressShown << title + u'|' + label;
        bool cancelled = false;
        while (!job.finished()) {
            if (onProgress)
                onProgress(job);
            if (!cancelled && cancelWhen && cancelWhen(job)) {
                cancelled = true;
                job.cancel();
            }
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !cancelled;
    }

    QStringList infos, openRequests, saveRequests, progressShown, replaceQuestions, questions;
    //! Answers to Ask, in order; no answer left is 取消.
    QList<bool> askReplies;
    QStringList openReplies, saveReplies;
    QList<bool> replaceReplies;
    //! Called with the file asked about, while the question is up.
    std::function<void(const QString&)> onReplaceQuestion;
    std::function<void(IProgressJob&)> onProgress;
    std::function<bool(const IProgressJob&)> cancelWhen;
};

} // namespace announcer
