// The main window's playback: every file is played through PlayFile.
#include "tfrmmain.h"

#include "playfile.h"
#include "twindowsmediaplayer.h"

using namespace announcer;

void TFrmMain::PlayFile(const QString& fileName) {
    ::PlayFile(wndwsmdplyr1->engine(), fileName);
}
