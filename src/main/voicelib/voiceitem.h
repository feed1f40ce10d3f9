// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTypeInfo>

//! One entry of the voice list: a clip, program, document, folder or web
//! address, with the picture it shows and the group it belongs to.
struct VoiceItem {
    //! The label under the icon.
    QString Caption;
    //! The resolved target: file, folder, program or web address.
    QString Target;
    //! Arguments handed over with the target; empty for catalogue entries.
    QString Parameters;
    //! The folder part of Target, up to and including its last separator or ":".
    QString WorkingFolder;
    //! Index into the catalogue's image list; 0 is the program's own icon, -1 none.
    int ImageIndex{-1};
    //! The group of the section that produced the entry.
    int GroupID{-1};

    bool operator==(const VoiceItem&) const = default;
};

// Moved as plain bytes when a list of entries grows (a catalogue of 200,000
// would otherwise move each entry member by member at every growth).
Q_DECLARE_TYPEINFO(VoiceItem, Q_RELOCATABLE_TYPE);
