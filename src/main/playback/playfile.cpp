// SPDX-License-Identifier: GPL-3.0-or-later
#include "playfile.h"

#include "mediaengine.h"
#include "paths.h"
#include "playbacklog.h"

using namespace announcer;

// Tests the path before touching the player, so a path that fails the test leaves the current
// media loaded.
void PlayFile(IMediaEngine& player, const QString& path) {
    if (!Paths::fileExists(path)) {
        qCInfo(lcPlayback).noquote() << "Not played: no file at" << path;
        return;
    }
    player.Close();
    player.Open(path);
    player.play();
}
