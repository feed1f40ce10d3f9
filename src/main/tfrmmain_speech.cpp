// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's speech handlers: preview, save to a wave file, and the
// sound recorder.
#include "tfrmmain.h"
#include "tplaylog.h"

#include "paths.h"
#include "speecherror.h"
#include "speechjob.h"
#include "speechtexts.h"
#include "tradiogroup.h"
#include "tspfilestream.h"
#include "tspvoice.h"

#include <QPlainTextEdit>

#include <exception>

using namespace announcer;

namespace {

//! Drops the file of a save that failed after its stream was opened: the
//! part written is no whole wave, and a file of that name from before stays
//! as it was. Later previews are heard through the default output again.
class DiscardOnFailure {
public:
    explicit DiscardOnFailure(TSpFileStream& stream)
        : m_stream{stream} {}
    ~DiscardOnFailure() {
        if (std::uncaught_exceptions() > m_exceptions)
            m_stream.Discard();
    }
    DiscardOnFailure(const DiscardOnFailure&) = delete;
    DiscardOnFailure& operator=(const DiscardOnFailure&) = delete;

private:
    TSpFileStream& m_stream;
    int m_exceptions{std::uncaught_exceptions()};
};

} // namespace

void TFrmMain::ShowInfo(QWidget* owner, const QString& text) {
    m_dialogs->ShowInfo(owner, u"提示"_qs, text);
}

void TFrmMain::btn5Click() {
    SpeakLogged(SpeechTexts::MemoText(mmo1->toPlainText()), rg2->ItemIndex(), PlayOrigin::Speech);
}

void TFrmMain::SpeakLogged(const QString& text, int itemIndex, PlayOrigin origin) {
    if (!spvc1)
        spvc1 = std::make_unique<TSpVoice>(m_speechEngine());
    // Previews play on the output announcements play on.
    m_speechEngine().SetAudioDevice(m_audioDevice);
    spvc1->Speak(SpeechTexts::PreviewText(text, itemIndex), TSpVoice::FlagAsync);
    ShowNowPlaying();
    // The log keeps what was said, on one line and cut short.
    constexpr int Shown = 60;
    QString said = text.simplified();
    if (said.size() > Shown)
        said = said.left(Shown) + u'…';
    PlayLogLine line{m_timeSource->Now(), origin, PlayOutcome::Played, said};
    line.spoken = origin != PlayOrigin::Speech;
    m_playLog->Append(line);
}

void TFrmMain::btn6Click() {
    const QString memo = SpeechTexts::MemoText(mmo1->toPlainText());
    ShowInfo(this, SpeechTexts::EstimateMessage(memo));
    const QString text = SpeechTexts::SaveText(memo);

    if (!Paths::DirectoryExists(SpeechTexts::OutputFolder(ExePath)))
        Paths::ForceDirectories(SpeechTexts::OutputFolder(ExePath));
    // A file the save would replace is replaced only when the user says so;
    // otherwise the dialog comes back with the name chosen.
    QString chosen;
    QString offered = dlgSave1FileName;
    for (;;) {
        chosen = m_dialogs->GetSaveFileName(this, SpeechTexts::DialogFolder(ExePath),
                                            SpeechTexts::WaveFilter, offered);
        if (chosen.isEmpty())
            return;
        const QString written = SpeechTexts::WaveFileName(chosen);
        if (!Paths::FileExists(written) || m_dialogs->ConfirmReplace(this, written))
            break;
        offered = chosen;
    }
    dlgSave1FileName = chosen;

    if (!spflstrm1)
        spflstrm1 = std::make_unique<TSpFileStream>(m_speechEngine());
    if (!spvc1)
        spvc1 = std::make_unique<TSpVoice>(m_speechEngine());
    spflstrm1->SetFormatType(TSpFileStream::FormatType32kHz8BitMono);
    spflstrm1->Open(SpeechTexts::WaveFileName(chosen), TSpFileStream::ModeCreateForWrite, false);
    {
        DiscardOnFailure discardOnFailure(*spflstrm1);
        spvc1->SetAllowAudioOutputFormatChangesOnNextSet(false);
        spvc1->SetAudioOutputStream(spflstrm1.get());
        // The engine's worker renders the text, not waiting for a preview
        // still playing; meanwhile the event loop runs behind the progress
        // box, so the schedule clock keeps playing its entries on time.
        const std::shared_ptr<SpeechJob> job = spvc1->SpeakAsync(text);
        const bool completed = m_dialogs->RunProgress(this, SpeechTexts::ProgressTitle,
                                                      SpeechTexts::ProgressLabel, *job);
        if (!completed || job->Cancelled()) {
            spflstrm1->Discard();
            return;
        }
        if (!job->Error().isEmpty())
            throw ESpeechError(job->Error());
    }
    spflstrm1->Close();

    ShowInfo(this, SpeechTexts::SuccessMessage(chosen));
    if (SpeechTexts::SavedInProgramFolder(chosen, ExePath))
        LoadVoiceList();
}

void TFrmMain::btn7Click() {
    // The button would otherwise do nothing at all where no recorder is installed.
    if (!m_desktop->WinExec(u"sndrec32"_qs, IDesktop::ShowMode::Normal))
        ShowInfo(this, SpeechTexts::NoRecorderMessage);
}
