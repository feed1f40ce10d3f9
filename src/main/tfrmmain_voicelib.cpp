// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's voice library handlers: rebuilding the list and the
// double-click that plays a clip or hands an entry to the desktop.
#include "tfrmmain.h"

#include "announcecore.h"
#include "tlumolabel.h"
#include "voicegroup.h"
#include "voicelistview.h"

#include <QFileIconProvider>

using namespace announcer;

void TFrmMain::LoadVoiceList() {
    lbl1->SetFColor(clBlue);
    lbl2->SetFColor(clBlue);
    lbl6->SetFColor(clRed);
    // The list shows the catalogue built (catalogueChanged).
    m_core->loadCatalogue(windowIcon(), std::make_unique<QFileIconProvider>());
}

void TFrmMain::reloadVoiceList() {
    const VoiceItem* selected = lv1->selectedItem();
    QString header;
    VoiceItem kept;
    if (selected) {
        kept = *selected;
        for (const VoiceGroup& group : lv1->catalogue().Groups) {
            if (group.GroupID == kept.GroupID)
                header = group.Header;
        }
    }
    LoadVoiceList();
    if (!selected)
        return;
    const VoiceCatalogue& catalogue = lv1->catalogue();
    for (const VoiceGroup& group : catalogue.Groups) {
        if (group.Header != header)
            continue;
        for (const qsizetype item : group.Items) {
            const VoiceItem& candidate = catalogue.Items[item];
            if (candidate.Caption == kept.Caption && candidate.Target == kept.Target) {
                lv1->setCurrentIndex(lv1->indexOfItem(item));
                return;
            }
        }
    }
}

void TFrmMain::lv1DblClick() {
    const VoiceItem* selected = lv1->selectedItem();
    if (!selected)
        return;
    m_core->playItem(*selected, PlayOrigin::VoiceList);
}
