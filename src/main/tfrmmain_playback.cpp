// The main window's playback: every file is played through PlayFile.
#include "tfrmmain.h"

#include "playfile.h"
#include "twindowsmediaplayer.h"

void TFrmMain::PlayFile(const QString& fileName) {
    ::PlayFile(wndwsmdplyr1->engine(), fileName);
}
