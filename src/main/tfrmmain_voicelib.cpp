// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's voice library handlers: rebuilding the list and the
// double-click that plays a clip or hands an entry to the desktop.
#include "tfrmmain.h"

#include "announcecore.h"
#include "tlumolabel.h"
#include "tvoicelistview.h"
#include "voicegroup.h"

#include <QFileIconProvider>

using namespace announcer;

void TFrmMain::LoadVoiceList() {
    lbl1->SetFColor(clBlue);
    lbl2->SetFColor(clBlue);
    lbl6->SetFColor(clRed);
    // The list shows the catalogue built (catalogueChanged).
    m_core->loadCatalogue(windowIcon(), std::make_unique<QFileIconProvider>());
}

void TFrmMain::ReloadVoiceList() {
    const VoiceItem* selected = lv1->SelectedItem();
    QString header;
    VoiceItem kept;
    if (selected) {
        kept = *selected;
        for (const VoiceGroup& group : lv1->Catalogue().Groups) {
            if (group.GroupID == kept.GroupID)
                header = group.Header;
        }
    }
    LoadVoiceList();
    if (!selected)
        return;
    const VoiceCatalogue& catalogue = lv1->Catalogue();
    for (const VoiceGroup& group : catalogue.Groups) {
        if (group.Header != header)
            continue;
        for (const qsizetype item : group.Items) {
            const VoiceItem& candidate = catalogue.Items[item];
            if (candidate.Caption == kept.Caption && candidate.Target == kept.Target) {
                lv1->setCurrentIndex(lv1->IndexOfItem(item));
                return;
            }
        }
    }
}

void TFrmMain::lv1DblClick() {
    const VoiceItem* selected = lv1->SelectedItem();
    if (!selected)
        return;
    m_core->playItem(*selected, PlayOrigin::VoiceList);
}
