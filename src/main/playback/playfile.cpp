#include "playfile.h"

#include "paths.h"
#include "twindowsmediaplayer.h"

void PlayFile(TWindowsMediaPlayer& player, const QString& path) {
    if (!Paths::FileExists(path))
        return;
    player.close();
    player.setURL(path);
    player.controls().play();
}
