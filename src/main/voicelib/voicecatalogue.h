// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timagelist.h"
#include "voicegroup.h"
#include "voiceitem.h"

#include <QList>

namespace announcer {

//! A built voice list: groups in section order, entries in the order they were
//! added, and the images the entries show. Group identities and image indices
//! are valid only for this catalogue; a rebuild makes a new one.
struct VoiceCatalogue {
    QList<VoiceGroup> Groups;
    QList<VoiceItem> Items;
    TImageList Images;
};

} // namespace announcer
