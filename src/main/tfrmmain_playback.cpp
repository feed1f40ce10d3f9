// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's playback: every file is played through PlayFile; the
// corner stops all sound and shows what plays.
#include "tfrmmain.h"

#include "audiooutputsetting.h"
#include "cornerwidget.h"
#include "errorguard.h"
#include "paths.h"
#include "playfile.h"
#include "taudiooutputdialog.h"
#include "tplaylog.h"
#include "tplaylogviewer.h"
#include "tplaytracker.h"
#include "tspvoice.h"
#include "tvoicelistview.h"
#include "twindowsmediaplayer.h"

#include <QTimer>

using namespace announcer;

void TFrmMain::PlayFile(const QString& fileName) {
    ::PlayFile(wndwsmdplyr1->engine(), fileName);
}

void TFrmMain::StopAllSound() {
    // Speech first: it stops within milliseconds and nothing waits on it.
    if (spvc1)
        spvc1->Purge();
    const IMediaEngine::State state = wndwsmdplyr1->engine().PlayState();
    if (state == IMediaEngine::State::Playing || state == IMediaEngine::State::Paused ||
        state == IMediaEngine::State::Opening)
        wndwsmdplyr1->controls().stop();
    ShowNowPlaying();
}

void TFrmMain::ShowNowPlaying() {
    const IMediaEngine& engine = wndwsmdplyr1->engine();
    const IMediaEngine::State state = engine.PlayState();
    const bool speaking = spvc1 && spvc1->IsSpeaking();
    if (speaking && !m_speechWatch->isActive())
        m_speechWatch->start();
    else if (!speaking)
        m_speechWatch->stop();

    const bool mediaActive = state == IMediaEngine::State::Playing ||
                             state == IMediaEngine::State::Paused ||
                             state == IMediaEngine::State::Opening;
    lv1->SetPlayingTarget(mediaActive ? engine.Media() : QString());
    if (mediaActive) {
        const double duration = engine.Duration();
        const double remaining = duration > 0 ? std::max(duration - engine.Position(), 0.0) : -1.0;
        cornerWidget->setNowPlaying(Paths::ExtractFileName(engine.Media()), remaining);
    } else if (speaking) {
        cornerWidget->setNowPlaying(u"语音合成"_qs);
    } else {
        cornerWidget->setNowPlaying({});
    }
}

void TFrmMain::PlayLogged(const QString& fileName, PlayOrigin origin, const QDateTime& at,
                          bool late) {
    if (!m_playTracker) {
        PlayFile(fileName);
        return;
    }
    m_playTracker->Play(
        {at, origin, late ? PlayOutcome::PlayedLate : PlayOutcome::Played, fileName},
        [this](const QString& path) { PlayFile(path); });
}

void TFrmMain::ShowPlayLog() {
    // The viewer reads the log in the background and follows it while open.
    if (!m_playLogViewer) {
        auto* viewer = new TPlayLogViewer(*m_playLog, this);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setWindowFlag(Qt::Window);
        m_playLogViewer = viewer;
    }
    m_playLogViewer->show();
    m_playLogViewer->raise();
    m_playLogViewer->activateWindow();
}

void TFrmMain::ChooseAudioOutput() {
    // The list comes from the engine while the dialog is open.
    auto* dialog = new TAudioOutputDialog(wndwsmdplyr1->engine(), m_audioDevice, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, Guarded([this, dialog] {
                const QString device = dialog->Chosen();
                ApplyAudioOutput(device);
                AudioOutputSetting::Save(device);
            }));
    dialog->open();
}

void TFrmMain::ApplyAudioOutput(const QString& device) {
    m_audioDevice = device;
    if (device != wndwsmdplyr1->engine().CurrentAudioDevice())
        wndwsmdplyr1->engine().SetAudioDevice(device);
    // Speech takes it at its next preview (the speech engine starts on first use).
}
