#include "playfile.h"

#include "mediaengine.h"
#include "paths.h"

void PlayFile(IMediaEngine& player, const QString& path) {
    if (!Paths::FileExists(path))
        return;
    player.Close();
    player.Open(path);
    player.Play();
}
