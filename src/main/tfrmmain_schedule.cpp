// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule's handlers of the main window: thin, they bind the window's
// controls to the schedule store, the clock and the editor.

#include "announcecore.h"
#include "chimedialog.h"
#include "chimesetting.h"
#include "clockface.h"
#include "datafilewatcher.h"
#include "errorguard.h"
#include "exception.h"
#include "exceptiondayfile.h"
#include "inifile.h"
#include "nextannouncement.h"
#include "paths.h"
#include "schedulearchive.h"
#include "schedulelistmodel.h"
#include "tdatetimepicker.h"
#include "texceptiondaysdialog.h"
#include "tfrmmain.h"
#include "timetext.h"
#include "tlabelededit.h"
#include "tscheduleclock.h"
#include "tscheduleeditor.h"
#include "tschedulerulecontrols.h"
#include "tschedulerules.h"
#include "tschedulewidgets.h"
#include "voicecataloguebuilder.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

using namespace announcer;

void TFrmMain::runScheduleEditor(void (TScheduleEditor::*operation)()) {
    // Only a start-up that failed before the schedule was loaded leaves no file.
    if (!xTimerIni || !m_timerRules)
        throw Exception(tr("定时文件没有打开"));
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
        [this](const ScheduleEntry& entry, const QDateTime& due, bool late,
               const ScheduleRule& rule) { m_core->playScheduled(entry.Path, due, late, rule); },
        [this](const ScheduleEntry& entry, const QDateTime& due) {
            m_core->logUnplayed(entry.Path, due, PlayOutcome::Missed);
        },
        m_exceptionDays.get(),
        [this](const ScheduleEntry& entry, const QDateTime& due) {
            m_core->logUnplayed(entry.Path, due, PlayOutcome::RestDay);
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

std::optional<ScheduleEntry> TFrmMain::NextScheduledEntry() const {
    if (!m_exceptionDaysShown)
        return std::nullopt;
    const ScheduleListModel& model = TScheduleWidgets::Model(*lv2);
    const auto found = NextAnnouncement::Find(model, m_timeSource->Now(), *m_exceptionDaysShown,
                                              TimeText::TimeSeparator());
    if (!found)
        return std::nullopt;
    return model.Entry(found->row);
}

void TFrmMain::showNextAnnouncementSoon() {
    if (m_nextLinePending)
        return;
    m_nextLinePending = true;
    QTimer::singleShot(0, this, Guarded([this] { ShowNextAnnouncement(); }));
}

void TFrmMain::ShowExceptionDays() {
    if (!m_exceptionDays)
        throw Exception(tr("定时文件没有打开"));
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

void TFrmMain::ChooseChime() {
    auto* dialog = new ChimeDialog(
        m_core->chime(),
        [this] {
            return m_dialogs->GetOpenFileName(this, ExePath + u"tool"_qs + Paths::PathDelim,
                                              u"*.wav;*.wma;*.mp3|*.wav;*.wma;*.mp3"_qs);
        },
        this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, Guarded([this, dialog] {
                const ChimeSetting chime = dialog->Setting();
                chime.Save();
                ApplyChime(chime);
            }));
    dialog->open();
}

void TFrmMain::ApplyChime(const ChimeSetting& chime) {
    m_core->setChime(chime);
    m_ruleControls->SetChimeChoice(chime.Available(), chime.forAll);
}

void TFrmMain::lv2Click() {
    runScheduleEditor(&TScheduleEditor::Refresh);
}

void TFrmMain::btn1Click() {
    // One entry, its text and its pattern alike: every clip the voice list takes.
    const QString patterns = VoiceCatalogueBuilder::ClipPatterns();
    const QString chosen = m_dialogs->GetOpenFileName(this, ExePath + u"tool"_qs + Paths::PathDelim,
                                                      patterns + u'|' + patterns);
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

namespace {

QString archiveFilter() {
    return QCoreApplication::translate("TFrmMain", "朔岚播报台定时表 (*.zip)|*.zip");
}

} // namespace

void TFrmMain::ExportSchedule() {
    QString file = m_dialogs->GetSaveFileName(this, QDir::homePath() + u'/', archiveFilter(),
                                              tr("定时表-") +
                                                  m_timeSource->Now().date().toString(Qt::ISODate));
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += u".zip"_qs;
    ScheduleArchive::Export(ExePath, file);
    m_dialogs->ShowInfo(this, tr("导出定时表"),
                        tr("定时表已导出到 %1。").arg(QDir::toNativeSeparators(file)));
}

void TFrmMain::ImportSchedule() {
    if (!xTimerIni || !m_exceptionDays)
        throw Exception(tr("定时文件没有打开"));
    const QString file = m_dialogs->GetOpenFileName(this, QDir::homePath() + u'/', archiveFilter());
    if (file.isEmpty())
        return;
    const std::unique_ptr<ScheduleArchive> archive = ScheduleArchive::Read(file, ExePath);
    const int rows = TScheduleWidgets::Model(*lv2).rowCount();
    if (rows > 0 || !m_exceptionDaysShown->IsEmpty()) {
        const QString text =
            tr("导入会替换现有的 %1 条定时条目（连同播放规则）和 %2 个休息日与调休，"
               "换成文件中的 %3 条定时条目和 %4 个休息日与调休。\n"
               "文件带来的 %5 个语音文件放进数据文件夹，不会覆盖已有的文件。")
                .arg(rows)
                .arg(m_exceptionDaysShown->Days().size())
                .arg(archive->EntryCount())
                .arg(archive->Exceptions().Days().size())
                .arg(archive->ClipCount());
        if (!m_dialogs->Ask(this, tr("导入定时表"), text, tr("替换")))
            return;
    }
    archive->Apply();
    for (const QString& name :
         {u"timer.ini"_qs, u"timer.rules.ini"_qs, u"timer.exceptions.ini"_qs}) {
        if (m_dataWatcher)
            m_dataWatcher->Acknowledge(name);
    }
    runScheduleEditor(&TScheduleEditor::Reload);
    *m_exceptionDaysShown = m_exceptionDays->Read();
    if (auto* dialog = qobject_cast<TExceptionDaysDialog*>(m_exceptionDaysDialog.data()))
        dialog->Reload();
    ShowNextAnnouncement();
    m_dialogs->ShowInfo(this, tr("导入定时表"),
                        tr("已导入 %n 条定时条目。", nullptr, archive->EntryCount()));
}
