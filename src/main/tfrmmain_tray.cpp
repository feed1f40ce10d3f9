// SPDX-License-Identifier: GPL-3.0-or-later
#include "appicon.h"
#include "closetotraysetting.h"
#include "foreground.h"
#include "tcooltrayicon.h"
#include "tfrmmain.h"

#include <QApplication>

using namespace announcer;

void TFrmMain::initTrayIcon() {
    cltrycn1->SetIcon(windowIcon());
    cltrycn1->SetEnabled(true);
    cltrycn1->SetMinimizeToTray(true);
    cltrycn1->SetIconVisible(true);
}

void TFrmMain::useThemeIcon() {
    if (m_themeIconAsked)
        return;
    m_themeIconAsked = true;
    const QIcon themed = makeThemeAppIcon();
    if (themed.isNull())
        return;
    setWindowIcon(themed);
    cltrycn1->SetIcon(themed);
}

// Every button and key combination does the same: bring the window back as it
// was (normal or maximised) and to the front, with the box it waits on.
void TFrmMain::cltrycn1MouseDown() {
    Foreground::bring(*this);
}

// The window about to go to the tray keeps no taskbar button once hidden on
// Linux desktops, so there is no taskbar owner to hand over.
void TFrmMain::cltrycn1MinimizeToTray() {}

void TFrmMain::setCloseToTray(bool on) {
    cltrycn1->setCloseToTray(on);
    if (CloseToTraySetting::load() != on)
        CloseToTraySetting::save(on);
}

// A close the program asks for itself is never turned into a hide; the
// program ends once its last window has closed (or at once, when it is in
// the tray).
void TFrmMain::quit() {
    close();
    QCoreApplication::quit();
}
