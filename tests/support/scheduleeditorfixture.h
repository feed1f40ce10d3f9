// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "errorguard.h"
#include "inifile.h"
#include "scheduleeditor.h"
#include "schedulefakes.h"
#include "schedulerulecontrols.h"
#include "schedulerules.h"
#include "schedulewidgets.h"
#include "testfiles.h"

#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWidget>

#include <memory>

#include <sys/stat.h>

namespace announcer {

//! The schedule editor over a real "timer.ini" in a folder of its own, on the
//! window's controls (with rules: also over a real "timer.rules.ini" and with
//! the rule controls), on a clock the test sets. While it lives, the error
//! guard records what it would show in `errors`.
struct ScheduleEditorFixture {
    enum class Rules { Without, With };

    QTemporaryDir folder;
    QString iniPath = folder.filePath(u"timer.ini"_qs);
    QString rulesPath = folder.filePath(u"timer.rules.ini"_qs);
    TIniFile ini{iniPath};
    std::unique_ptr<ScheduleRules> rules; //!< null without rules
    FakeTimeSource time;
    QWidget page;
    //! Set up as the window sets lv2 up (its model is made with it).
    QTreeView* list = [this] {
        auto* view = new QTreeView(&page);
        ScheduleWidgets::setUpList(*view);
        return view;
    }();
    QDateTimeEdit* picker = new QDateTimeEdit(&page);
    QLineEdit* edit = new QLineEdit(&page);
    QPushButton* save = new QPushButton(&page);
    QPushButton* remove = new QPushButton(&page);
    ScheduleRuleControls* controls; //!< null without rules
    ScheduleWidgets widgets;
    ScheduleEditor editor;
    QStringList errors;

    ScheduleEditorFixture(const QDateTime& now, Rules withRules)
        : rules(withRules == Rules::With ? std::make_unique<ScheduleRules>(rulesPath) : nullptr)
        , time(now)
        , controls(withRules == Rules::With ? new ScheduleRuleControls(&page) : nullptr)
        , widgets(list, picker, edit, save, remove, QIcon(), controls)
        , editor(widgets, ini, time, u':', rules.get()) {
        ErrorGuard::setSink([this](const QString& m) { errors << m; });
        if (controls)
            ScheduleWidgets::addRuleColumn(*list);
        picker->setDisplayFormat(u"HH:mm:ss"_qs);
    }
    ~ScheduleEditorFixture() {
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        ErrorGuard::setSink({});
    }
    ScheduleEditorFixture(const ScheduleEditorFixture&) = delete;
    ScheduleEditorFixture& operator=(const ScheduleEditorFixture&) = delete;

    //! LoadTimerList over the files: each one given (not null) is written
    //! first.
    void load(const QByteArray& schedule, const QByteArray& ruleFile = {}) {
        if (!schedule.isNull())
            WriteFile(iniPath, schedule);
        if (!ruleFile.isNull())
            WriteFile(rulesPath, ruleFile);
        editor.load();
    }

    //! Runs an operation of the editor as the window runs it, errors going to
    //! the guard.
    void run(void (ScheduleEditor::*operation)()) {
        guard([&] { (editor.*operation)(); });
    }
};

} // namespace announcer
