// The schedule's handlers of the main window: thin, they bind the window's
// controls to the schedule store, the clock and the editor.

#include "clockface.h"
#include "exception.h"
#include "inifile.h"
#include "paths.h"
#include "tdatetimepicker.h"
#include "tfrmmain.h"
#include "timetext.h"
#include "tlabelededit.h"
#include "tscheduleclock.h"
#include "tscheduleeditor.h"
#include "tschedulewidgets.h"

#include <QDateTimeEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace announcer;

namespace {

TScheduleWidgets scheduleControls(TFrmMain& form) {
    return TScheduleWidgets(form.lv2, form.dtp1, form.lbledt2, form.btn2, form.btn4,
                            form.il2.value(0));
}

//! Runs one editor operation over the window's controls and schedule file.
void runEditor(TFrmMain& form, const ITimeSource& timeSource,
               void (TScheduleEditor::*operation)()) {
    // Only a start-up that failed before the schedule was loaded leaves no file.
    if (!form.xTimerIni)
        throw Exception(u"定时文件没有打开"_qs);
    TScheduleWidgets controls = scheduleControls(form);
    TScheduleEditor editor(controls, *form.xTimerIni, timeSource, TimeText::TimeSeparator());
    (editor.*operation)();
}

} // namespace

void TFrmMain::LoadTimerList() {
    xTimerIni = std::make_unique<TIniFile>(ExePath + u"timer.ini"_qs);
    // A copy killed while it wrote the schedule left its temporary file behind.
    xTimerIni->RemoveStaleTemporaries();
    runEditor(*this, *m_timeSource, &TScheduleEditor::Load);
}

void TFrmMain::tmr1Timer() {
    tmr1->Tick(*xTimerIni, TimeText::TimeSeparator(),
               [this](const QString& path) { PlayFile(path); });
}

void TFrmMain::lv2Click() {
    runEditor(*this, *m_timeSource, &TScheduleEditor::Refresh);
}

void TFrmMain::btn1Click() {
    const QString chosen = m_dialogs->GetOpenFileName(this, ExePath + u"tool"_qs + Paths::PathDelim,
                                                      u"*.wav;*.wma;*.mp3|*.wav;*.wma;*.mp3"_qs);
    if (!chosen.isEmpty())
        lbledt2->setText(chosen);
}

void TFrmMain::btn2Click() {
    runEditor(*this, *m_timeSource, &TScheduleEditor::Save);
}

void TFrmMain::btn3Click() {
    runEditor(*this, *m_timeSource, &TScheduleEditor::Add);
}

void TFrmMain::btn4Click() {
    runEditor(*this, *m_timeSource, &TScheduleEditor::Delete);
}

void TFrmMain::MarkScheduleFiles() {
    if (pgc1->currentWidget() == ts2)
        TScheduleWidgets::MarkFiles(*lv2);
}
