// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule's handlers of the main window: thin, they bind the window's
// controls to the schedule store, the clock and the editor.

#include "clockface.h"
#include "datafilewatcher.h"
#include "errorguard.h"
#include "exception.h"
#include "exceptiondayfile.h"
#include "inifile.h"
#include "nextannouncement.h"
#include "paths.h"
#include "schedulelistmodel.h"
#include "tdatetimepicker.h"
#include "texceptiondaysdialog.h"
#include "tfrmmain.h"
#include "timetext.h"
#include "tlabelededit.h"
#include "tplaylog.h"
#include "tscheduleclock.h"
#include "tscheduleeditor.h"
#include "tschedulerulecontrols.h"
#include "tschedulerules.h"
#include "tschedulewidgets.h"

#include <QDate>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

using namespace announcer;

void TFrmMain::runScheduleEditor(void (TScheduleEditor::*operation)()) {
    // Only a start-up that failed before the schedule was loaded leaves no file.
    if (!xTimerIni || !m_timerRules)
        throw Exception(u"定时文件没有打开"_qs);
    TScheduleWidgets controls(lv2, dtp1, lbledt2, btn2, btn4, il2.value(0), m_ruleControls);
    TScheduleEditor editor(controls, *xTimerIni, *m_timeSource, TimeText::TimeSeparator(),
                           m_timerRules.get());
    (editor.*operation)();
    // What the editor wrote is no news from elsewhere.
    if (m_dataWatcher && operation != &TScheduleEditor::Reload) {
        m_dataWatcher->Acknowledge(u"timer.ini"_qs);
        m_dataWatcher->Acknowledge(u"timer.rules.ini"_qs);
    }
}

void TFrmMain::DataFileChanged(const QString& name) {
    if (name == u"lumo.ini"_qs) {
        ReloadVoiceList();
    } else if (name == u"timer.exceptions.ini"_qs) {
        *m_exceptionDaysShown = m_exceptionDays->Read();
        if (auto* dialog = qobject_cast<TExceptionDaysDialog*>(m_exceptionDaysDialog.data()))
            dialog->Reload();
        ShowNextAnnouncement();
    } else {
        runScheduleEditor(&TScheduleEditor::Reload);
    }
}

void TFrmMain::LoadTimerList() {
    xTimerIni = std::make_unique<TIniFile>(ExePath + u"timer.ini"_qs);
    // A copy killed while it wrote the schedule or its rules left its
    // temporary file behind.
    xTimerIni->RemoveStaleTemporaries();
    m_timerRules = std::make_unique<TScheduleRules>(ExePath + u"timer.rules.ini"_qs);
    m_timerRules->RemoveStaleTemporaries();
    m_exceptionDays = std::make_unique<ExceptionDayFile>(ExePath + u"timer.exceptions.ini"_qs);
    m_exceptionDays->RemoveStaleTemporaries();
    m_ruleCaptionDate = m_timeSource->Now().date();
    m_exceptionDaysShown = std::make_unique<ExceptionDays>(m_exceptionDays->Read());
    runScheduleEditor(&TScheduleEditor::Load);
    ShowNextAnnouncement();
}

void TFrmMain::tmr1Timer() {
    tmr1->Tick(
        *xTimerIni, m_timerRules.get(), TimeText::TimeSeparator(),
        [this](const ScheduleEntry& entry, const QDateTime& due, bool late) {
            PlayLogged(entry.Path, PlayOrigin::Schedule, due, late);
        },
        [this](const ScheduleEntry& entry, const QDateTime& due) {
            m_playLog->Append({due, PlayOrigin::Schedule, PlayOutcome::Missed, entry.Path});
        },
        m_exceptionDays.get(),
        [this](const ScheduleEntry& entry, const QDateTime& due) {
            m_playLog->Append({due, PlayOrigin::Schedule, PlayOutcome::RestDay, entry.Path});
        });
    // A one-off entry reads as done from the day after its date on; the
    // second's entries play first.
    const QDate today = m_timeSource->Now().date();
    if (today != m_ruleCaptionDate) {
        m_ruleCaptionDate = today;
        TScheduleWidgets::RefreshRuleCaptions(*lv2, today);
    }
    const QDateTime now = m_timeSource->Now();
    if (now.date() != m_nextLineFor.date() || (m_nextLineDue.isValid() && now >= m_nextLineDue))
        ShowNextAnnouncement();
}

void TFrmMain::ShowNextAnnouncement() {
    m_nextLinePending = false;
    if (!m_exceptionDaysShown)
        return;
    const QDateTime now = m_timeSource->Now();
    const ScheduleListModel& model = TScheduleWidgets::Model(*lv2);
    const auto found =
        NextAnnouncement::Find(model, now, *m_exceptionDaysShown, TimeText::TimeSeparator());
    m_nextLine->setText(NextAnnouncement::Text(model, found, now, *m_exceptionDaysShown));
    m_nextLineFor = now;
    m_nextLineDue = found ? found->at : QDateTime();
}

void TFrmMain::showNextAnnouncementSoon() {
    if (m_nextLinePending)
        return;
    m_nextLinePending = true;
    QTimer::singleShot(0, this, Guarded([this] { ShowNextAnnouncement(); }));
}

void TFrmMain::ShowExceptionDays() {
    if (!m_exceptionDays)
        throw Exception(u"定时文件没有打开"_qs);
    if (!m_exceptionDaysDialog) {
        auto* dialog = new TExceptionDaysDialog(*m_exceptionDays, m_timeSource->Now().date(), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &TExceptionDaysDialog::changed, this, Guarded([this] {
                    if (m_dataWatcher)
                        m_dataWatcher->Acknowledge(u"timer.exceptions.ini"_qs);
                    *m_exceptionDaysShown = m_exceptionDays->Read();
                    ShowNextAnnouncement();
                }));
        m_exceptionDaysDialog = dialog;
    }
    m_exceptionDaysDialog->show();
    m_exceptionDaysDialog->raise();
    m_exceptionDaysDialog->activateWindow();
}

void TFrmMain::lv2Click() {
    runScheduleEditor(&TScheduleEditor::Refresh);
}

void TFrmMain::btn1Click() {
    const QString chosen = m_dialogs->GetOpenFileName(this, ExePath + u"tool"_qs + Paths::PathDelim,
                                                      u"*.wav;*.wma;*.mp3|*.wav;*.wma;*.mp3"_qs);
    if (!chosen.isEmpty())
        lbledt2->setText(chosen);
}

void TFrmMain::btn2Click() {
    runScheduleEditor(&TScheduleEditor::Save);
}

void TFrmMain::btn3Click() {
    runScheduleEditor(&TScheduleEditor::Add);
}

void TFrmMain::btn4Click() {
    runScheduleEditor(&TScheduleEditor::Delete);
}

void TFrmMain::MarkScheduleFiles() {
    if (pgc1->currentWidget() == ts2)
        TScheduleWidgets::MarkFiles(*lv2);
}
