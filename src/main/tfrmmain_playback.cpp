// The main window's playback: every file is played through PlayFile; the
// corner stops all sound and shows what plays.
#include "tfrmmain.h"

#include "cornerwidget.h"
#include "paths.h"
#include "playfile.h"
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
