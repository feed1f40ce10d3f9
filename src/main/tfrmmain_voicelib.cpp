// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's voice library handlers: rebuilding the list and the
// double-click that plays a clip or hands an entry to the desktop.
#include "tfrmmain.h"
#include "tlumolabel.h"
#include "tvoicelistview.h"
#include "voicecataloguebuilder.h"
#include "voicedispatch.h"

#include <QFileIconProvider>

using namespace announcer;

void TFrmMain::LoadVoiceList() {
    lbl1->SetFColor(clBlue);
    lbl2->SetFColor(clBlue);
    lbl6->SetFColor(clRed);
    lv1->LoadCatalogue(
        VoiceCatalogueBuilder(ExePath, windowIcon(), std::make_unique<QFileIconProvider>())
            .Build());
}

void TFrmMain::lv1DblClick() {
    const VoiceItem* selected = lv1->SelectedItem();
    if (!selected)
        return;
    const VoiceItem item = *selected; // a copy: the list may be rebuilt meanwhile
    DispatchVoiceItem(
        item,
        [this](const QString& fileName) {
            PlayLogged(fileName, PlayOrigin::VoiceList, m_timeSource->Now());
        },
        m_desktop.get());
}
