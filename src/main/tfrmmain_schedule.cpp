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
#include "exceptiondaysdialog.h"
#include "inifile.h"
#include "nextannouncement.h"
#include "paths.h"
#include "schedulearchive.h"
#include "scheduleclock.h"
#include "scheduleeditor.h"
#include "schedulelistmodel.h"
#include "schedulerulecontrols.h"
#include "schedulerules.h"
#include "schedulewidgets.h"
#include "tdatetimepicker.h"
#include "tfrmmain.h"
#include "timetext.h"
#include "tlabelededit.h"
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

// Ties the schedule page to three ini files under ExePath. LoadTimerList has to run first: it
// opens the files, and until then the other handlers throw or return early. List edits go through
// runScheduleEditor, which builds an editor over the page's controls for one operation. tmr1Timer
// drives playback and decides when the line about the next announcement is out of date. That line
// is worked out from the list model and m_exceptionDaysShown, a copy in memory that must be read
// again after each change to the exception days file. The program's own writes are acknowledged to
// the data watcher.
void TFrmMain::runScheduleEditor(void (ScheduleEditor::*operation)()) {
    // Only a start-up that failed before the schedule was loaded leaves no file.
    if (!xTimerIni || !m_timerRules)
        throw Exception(tr("定时文件没有打开"));
    // Both objects live for this one call, so whatever must survive between operations belongs in
    // the controls or the files.
    ScheduleWidgets controls(lv2, dtp1, lbledt2, btn2, btn4, il2.value(0), m_ruleControls);
    ScheduleEditor editor(controls, *xTimerIni, *m_timeSource, TimeText::timeSeparator(),
                          m_timerRules.get());
    (editor.*operation)();
    // What the editor wrote is no news from elsewhere.
    if (m_dataWatcher && operation != &ScheduleEditor::reload) {
        // Reload is left out above because it follows a change made outside the editor; a caller
        // that replaces the files itself, as importSchedule does, acknowledges them before
        // reloading.
        m_dataWatcher->acknowledge(u"timer.ini"_qs);
        m_dataWatcher->acknowledge(u"timer.rules.ini"_qs);
    }
}

void TFrmMain::dataFileChanged(const QString& name) {
    if (name == u"lumo.ini"_qs) {
        reloadVoiceList();
    } else if (name == u"timer.exceptions.ini"_qs) {
        *m_exceptionDaysShown = m_exceptionDays->read();
        // The pointer is null when no dialog is open, and the cast then yields null too, so the
        // reload is skipped.
        if (auto* dialog = qobject_cast<ExceptionDaysDialog*>(m_exceptionDaysDialog.data()))
            dialog->reload();
        showNextAnnouncement();
    } else {
        // Every name not matched above ends here, the schedule and its rules alike; a newly
        // watched file needs its own branch unless it should reload the list.
        runScheduleEditor(&ScheduleEditor::reload);
    }
}

void TFrmMain::LoadTimerList() {
    xTimerIni = std::make_unique<TIniFile>(ExePath + u"timer.ini"_qs);
    // A copy killed while it wrote the schedule or its rules left its
    // temporary file behind.
    xTimerIni->removeStaleTemporaries();
    // Has to exist before the load below, since runScheduleEditor throws without it.
    m_timerRules = std::make_unique<ScheduleRules>(ExePath + u"timer.rules.ini"_qs);
    m_timerRules->removeStaleTemporaries();
    m_exceptionDays = std::make_unique<ExceptionDayFile>(ExePath + u"timer.exceptions.ini"_qs);
    m_exceptionDays->removeStaleTemporaries();
    // Set to today so that the first tick does not rewrite the rule captions the load has just
    // produced.
    m_ruleCaptionDate = m_timeSource->now().date();
    // Read before showNextAnnouncement, which returns without writing anything while this copy is
    // null.
    m_exceptionDaysShown = std::make_unique<ExceptionDays>(m_exceptionDays->read());
    runScheduleEditor(&ScheduleEditor::load);
    showNextAnnouncement();
}

void TFrmMain::tmr1Timer() {
    tmr1->tick(
        *xTimerIni, m_timerRules.get(), TimeText::timeSeparator(),
        [this](const ScheduleEntry& entry, const QDateTime& due, bool late,
               const ScheduleRule& rule) { m_core->playScheduled(entry.Path, due, late, rule); },
        [this](const ScheduleEntry& entry, const QDateTime& due) {
            // Entries that do not play are logged with their due time and a reason: missed here, a
            // rest day in the last callback.
            m_core->logUnplayed(entry.Path, due, PlayOutcome::Missed);
        },
        m_exceptionDays.get(),
        [this](const ScheduleEntry& entry, const QDateTime& due) {
            m_core->logUnplayed(entry.Path, due, PlayOutcome::RestDay);
        });
    // A one-off entry reads as done from the day after its date on; the
    // second's entries play first.
    const QDate today = m_timeSource->now().date();
    // Tests for a different date, not a later one, so a system clock set back a day also refreshes
    // the captions.
    if (today != m_ruleCaptionDate) {
        m_ruleCaptionDate = today;
        ScheduleWidgets::refreshRuleCaptions(*lv2, today);
    }
    const QDateTime now = m_timeSource->now();
    // With a line due at 10:00:00, the tick at 09:59:59 leaves it alone and the first one at or
    // after 10:00:00 rewrites it. When nothing is due m_nextLineDue is invalid, and only the
    // change of date triggers a rewrite.
    if (now.date() != m_nextLineFor.date() || (m_nextLineDue.isValid() && now >= m_nextLineDue))
        showNextAnnouncement();
}

void TFrmMain::showNextAnnouncement() {
    // Cleared ahead of the early return; left set, it would make showNextAnnouncementSoon ignore
    // every later request.
    m_nextLinePending = false;
    if (!m_exceptionDaysShown)
        return;
    // One reading of the clock serves the search, the text and m_nextLineFor, so the three cannot
    // disagree around midnight.
    const QDateTime now = m_timeSource->now();
    const ScheduleListModel& model = ScheduleWidgets::model(*lv2);
    const auto found =
        NextAnnouncement::find(model, now, *m_exceptionDaysShown, TimeText::timeSeparator());
    m_nextLine->setText(NextAnnouncement::text(model, found, now, *m_exceptionDaysShown));
    m_nextLineFor = now;
    m_nextLineDue = found ? found->at : QDateTime();
}

std::optional<ScheduleEntry> TFrmMain::nextScheduledEntry() const {
    if (!m_exceptionDaysShown)
        return std::nullopt;
    const ScheduleListModel& model = ScheduleWidgets::model(*lv2);
    // Searches afresh instead of relying on the displayed line, which may still be waiting for its
    // queued rewrite.
    const auto found = NextAnnouncement::find(model, m_timeSource->now(), *m_exceptionDaysShown,
                                              TimeText::timeSeparator());
    if (!found)
        return std::nullopt;
    return model.entry(found->row);
}

void TFrmMain::showNextAnnouncementSoon() {
    if (m_nextLinePending)
        return;
    m_nextLinePending = true;
    // A zero timeout fires once control is back in the event loop, so five list changes in one
    // burst cause a single rewrite. With the window as context, the call is dropped if the window
    // is destroyed first.
    QTimer::singleShot(0, this, guarded([this] { showNextAnnouncement(); }));
}

void TFrmMain::showExceptionDays() {
    if (!m_exceptionDays)
        throw Exception(tr("定时文件没有打开"));
    if (!m_exceptionDaysDialog) {
        // The date is handed over once, at creation; a dialog already open is only raised and does
        // not receive a new one.
        auto* dialog = new ExceptionDaysDialog(*m_exceptionDays, m_timeSource->now().date(), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &ExceptionDaysDialog::changed, this, guarded([this] {
                    if (m_dataWatcher)
                        m_dataWatcher->acknowledge(u"timer.exceptions.ini"_qs);
                    *m_exceptionDaysShown = m_exceptionDays->read();
                    showNextAnnouncement();
                }));
        m_exceptionDaysDialog = dialog;
    }
    m_exceptionDaysDialog->show();
    m_exceptionDaysDialog->raise();
    m_exceptionDaysDialog->activateWindow();
}

void TFrmMain::chooseChime() {
    auto* dialog = new ChimeDialog(
        m_core->chime(),
        [this] {
            return m_dialogs->getOpenFileName(this, ExePath + u"tool"_qs + Paths::PathDelim,
                                              u"*.wav;*.wma;*.mp3|*.wav;*.wma;*.mp3"_qs);
        },
        this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the choice is handled here. Saving comes first: if it throws, the
    // core and the rule controls keep the previous chime.
    connect(dialog, &QDialog::accepted, this, guarded([this, dialog] {
                const ChimeSetting chime = dialog->setting();
                chime.save();
                applyChime(chime);
            }));
    dialog->open();
}

void TFrmMain::applyChime(const ChimeSetting& chime) {
    m_core->setChime(chime);
    m_ruleControls->setChimeChoice(chime.available(), chime.forAll);
}

void TFrmMain::lv2Click() {
    runScheduleEditor(&ScheduleEditor::refresh);
}

void TFrmMain::btn1Click() {
    // One entry, its text and its pattern alike: every clip the voice list takes.
    const QString patterns = VoiceCatalogueBuilder::clipPatterns();
    const QString chosen = m_dialogs->getOpenFileName(this, ExePath + u"tool"_qs + Paths::PathDelim,
                                                      patterns + u'|' + patterns);
    // An empty result leaves the field as it was. A chosen path only fills the field; the schedule
    // changes when the entry is saved or added.
    if (!chosen.isEmpty())
        lbledt2->setText(chosen);
}

void TFrmMain::btn2Click() {
    runScheduleEditor(&ScheduleEditor::save);
}

void TFrmMain::btn3Click() {
    runScheduleEditor(&ScheduleEditor::add);
}

void TFrmMain::btn4Click() {
    runScheduleEditor(&ScheduleEditor::Delete);
}

void TFrmMain::markScheduleFiles() {
    if (pgc1->currentWidget() == ts2)
        ScheduleWidgets::markFiles(*lv2);
}

namespace {

QString archiveFilter() {
    // A free function has no tr() of its own, so the class is named as the translation context.
    return QCoreApplication::translate("TFrmMain", "朔岚播报台定时表 (*.zip)|*.zip");
}

} // namespace

void TFrmMain::exportSchedule() {
    QString file = m_dialogs->getSaveFileName(this, QDir::homePath() + u'/', archiveFilter(),
                                              tr("定时表-") +
                                                  m_timeSource->now().date().toString(Qt::ISODate));
    if (file.isEmpty())
        return;
    // The name offered has no extension. A typed "plan" becomes "plan.zip", while "plan.bak"
    // already has a suffix and is kept.
    if (QFileInfo(file).suffix().isEmpty())
        file += u".zip"_qs;
    // Works from the data folder, not the controls, so text typed into the editor but not saved is
    // not exported.
    ScheduleArchive::Export(ExePath, file);
    m_dialogs->ShowInfo(this, tr("导出定时表"),
                        tr("定时表已导出到 %1。").arg(QDir::toNativeSeparators(file)));
}

void TFrmMain::importSchedule() {
    if (!xTimerIni || !m_exceptionDays)
        throw Exception(tr("定时文件没有打开"));
    const QString file = m_dialogs->getOpenFileName(this, QDir::homePath() + u'/', archiveFilter());
    if (file.isEmpty())
        return;
    // Read before the question is asked, because the question quotes the archive's counts; an
    // exception here leaves the present schedule untouched.
    const std::unique_ptr<ScheduleArchive> archive = ScheduleArchive::read(file, ExePath);
    const int rows = ScheduleWidgets::model(*lv2).rowCount();
    // Asks only when there is something to replace: no entries but two exception days still asks,
    // while an empty schedule is filled straight away.
    if (rows > 0 || !m_exceptionDaysShown->isEmpty()) {
        const QString text =
            tr("导入会替换现有的 %1 条定时条目（连同播放规则）和 %2 个休息日与调休，"
               "换成文件中的 %3 条定时条目和 %4 个休息日与调休。\n"
               "文件带来的 %5 个语音文件放进数据文件夹，不会覆盖已有的文件。")
                .arg(rows)
                .arg(m_exceptionDaysShown->days().size())
                .arg(archive->entryCount())
                .arg(archive->exceptions().days().size())
                .arg(archive->clipCount());
        if (!m_dialogs->ask(this, tr("导入定时表"), text, tr("替换")))
            return;
    }
    archive->apply();
    for (const QString& name :
         {u"timer.ini"_qs, u"timer.rules.ini"_qs, u"timer.exceptions.ini"_qs}) {
        if (m_dataWatcher)
            m_dataWatcher->acknowledge(name);
    }
    // The list and the copy of the exception days are both renewed before the next announcement is
    // worked out, as it depends on both.
    runScheduleEditor(&ScheduleEditor::reload);
    *m_exceptionDaysShown = m_exceptionDays->read();
    if (auto* dialog = qobject_cast<ExceptionDaysDialog*>(m_exceptionDaysDialog.data()))
        dialog->reload();
    showNextAnnouncement();
    m_dialogs->ShowInfo(this, tr("导入定时表"),
                        tr("已导入 %n 条定时条目。", nullptr, archive->entryCount()));
}
