// SPDX-License-Identifier: GPL-3.0-or-later
#include "foreground.h"
#include "tcooltrayicon.h"
#include "tfrmmain.h"

using namespace announcer;

void TFrmMain::InitTrayIcon() {
    cltrycn1->SetIcon(windowIcon());
    cltrycn1->SetEnabled(true);
    cltrycn1->SetMinimizeToTray(true);
    cltrycn1->SetIconVisible(true);
}

// Every button and key combination does the same: bring the window back as it
// was (normal or maximised) and to the front, with the box it waits on.
void TFrmMain::cltrycn1MouseDown() {
    Foreground::Bring(*this);
}

// The window about to go to the tray keeps no taskbar button once hidden on
// Linux desktops, so there is no taskbar owner to hand over.
void TFrmMain::cltrycn1MinimizeToTray() {}
