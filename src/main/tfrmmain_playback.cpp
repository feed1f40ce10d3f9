// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's playback: files play through the core; the corner stops
// all sound and shows what plays.
#include "tfrmmain.h"

#include "announcecore.h"
#include "audiooutputdialog.h"
#include "audiooutputsetting.h"
#include "cornerwidget.h"
#include "errorguard.h"
#include "paths.h"
#include "playfile.h"
#include "playlogviewer.h"
#include "twindowsmediaplayer.h"
#include "voicelistview.h"

using namespace announcer;

// The leading :: is needed: inside the class the plain name finds this one-argument member, not
// the free function that takes the engine.
void TFrmMain::PlayFile(const QString& fileName) {
    ::PlayFile(wndwsmdplyr1->engine(), fileName);
}

void TFrmMain::showNowPlaying() {
    const ICommandTarget::NowPlaying now = m_core->nowPlaying();
    const bool media = now.state != ICommandTarget::State::Stopped && !now.file.isEmpty();
    lv1->setPlayingTarget(media ? now.file : QString());
    if (media)
        cornerWidget->setNowPlaying(Paths::extractFileName(now.file),
                                    now.length > 0 ? now.length - now.position : -1.0);
    else if (now.speaking)
        cornerWidget->setNowPlaying(tr("语音合成"));
    else
        cornerWidget->setNowPlaying({});
}

void TFrmMain::showPlayLog() {
    // The viewer reads the log in the background and follows it while open.
    if (!m_playLogViewer) {
        auto* viewer = new PlayLogViewer(m_core->playLog(), this);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setWindowFlag(Qt::Window);
        m_playLogViewer = viewer;
    }
    m_playLogViewer->show();
    m_playLogViewer->raise();
    m_playLogViewer->activateWindow();
}

void TFrmMain::chooseAudioOutput() {
    // The list comes from the engine while the dialog is open.
    auto* dialog = new AudioOutputDialog(wndwsmdplyr1->engine(), m_core->audioOutput(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, guarded([this, dialog] {
                const QString device = dialog->chosen();
                m_core->setAudioOutput(device);
                AudioOutputSetting::save(device);
            }));
    dialog->open();
}
