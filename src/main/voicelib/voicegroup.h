// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

//! One titled group of the voice list: one section of the catalogue file.
struct VoiceGroup {
    //! The section name, shown left-aligned above the group's entries.
    QString Header;
    //! The group's identity; entries refer to their group by it.
    int GroupID{-1};
    //! Indices into the catalogue's entries, in the order they were added.
    QList<qsizetype> Items;

    bool operator==(const VoiceGroup&) const = default;
};
