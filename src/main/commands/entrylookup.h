// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace announcer {

//! Finds an entry asked for by name among entries in the list's order.
namespace EntryLookup {

//! What a name found.
struct Match {
    //! The index of the first sound entry that fits.
    std::optional<qsizetype> sound;
    //! Some entry fits, but none that is a sound.
    bool otherOnly{false};
};

//! An entry by index: its group, caption and whether it is a sound.
struct EntryView {
    QString group;
    QString caption;
    bool isSound{false};
};

//! The first sound entry among count whose caption is caption (and whose
//! group is group, when group is not empty).
[[nodiscard]] Match find(qsizetype count, const std::function<EntryView(qsizetype)>& entry,
                         const QString& group, const QString& caption);

//! The ways to read "name": a caption as it stands, then "GROUP/CAPTION" cut
//! at each "/" from the left (a group or caption may hold a "/" itself).
//! Pairs of {group, caption}; the first is {"", name}.
[[nodiscard]] QList<std::pair<QString, QString>> readings(const QString& name);

} // namespace EntryLookup

} // namespace announcer
