// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's speech handlers: preview, save to a wave file, and the
// sound recorder (a program named sndrec32, or the program's own).
#include "tfrmmain.h"

#include "announcecore.h"
#include "errorguard.h"
#include "exception.h"
#include "ispeechsavewindow.h"
#include "recorderdialog.h"
#include "speechtexts.h"
#include "tradiogroup.h"

#include <QPlainTextEdit>

using namespace announcer;

namespace {

//! The questions of a save, asked by the window's boxes and its save dialog.
class SaveQuestions final : public ISpeechSaveWindow {
public:
    SaveQuestions(TFrmMain& window, IDialogs& dialogs)
        : m_window{window}
        , m_dialogs{dialogs} {}

    void showInfo(const QString& text) override { m_window.ShowInfo(&m_window, text); }
    QString getSaveFileName(const QString& folder, const QString& filter,
                            const QString& offered) override {
        return m_dialogs.getSaveFileName(&m_window, folder, filter, offered);
    }
    bool confirmReplace(const QString& file) override {
        return m_dialogs.confirmReplace(&m_window, file);
    }
    bool runProgress(const QString& title, const QString& label, IProgressJob& job) override {
        return m_dialogs.runProgress(&m_window, title, label, job);
    }
    void loadVoiceList() override { m_window.LoadVoiceList(); }

private:
    TFrmMain& m_window;
    IDialogs& m_dialogs;
};

} // namespace

void TFrmMain::ShowInfo(QWidget* owner, const QString& text) {
    m_dialogs->ShowInfo(owner, tr("提示"), text);
}

void TFrmMain::btn5Click() {
    m_core->speak(SpeechTexts::memoText(mmo1->toPlainText()),
                  rg2->itemIndex() == 0 ? AnnounceCore::Language::Chinese
                                        : AnnounceCore::Language::English,
                  PlayOrigin::Speech);
}

void TFrmMain::btn6Click() {
    SaveQuestions questions(*this, *m_dialogs);
    m_core->saveSpeech(SpeechTexts::memoText(mmo1->toPlainText()), questions);
}

void TFrmMain::btn7Click() {
    // A program named sndrec32 is the system's recorder where there is one;
    // elsewhere the program's own records into the tool folder, so that a
    // take becomes a clip of the voice list.
    if (m_desktop->winExec(u"sndrec32"_qs, IDesktop::ShowMode::Normal))
        return;
    if (m_recorderDialog) {
        m_recorderDialog->raise();
        m_recorderDialog->activateWindow();
        return;
    }
    QString error;
    std::unique_ptr<ISoundRecorder> recorder = m_soundRecorders(error);
    if (!recorder)
        throw Exception(error);
    auto* dialog =
        new RecorderDialog(std::move(recorder), *m_dialogs, SpeechTexts::outputFolder(ExePath),
                           m_core->audioOutput(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &RecorderDialog::saved, this, guarded([this] { LoadVoiceList(); }));
    m_recorderDialog = dialog;
    dialog->show();
}
