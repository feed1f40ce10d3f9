// SPDX-License-Identifier: GPL-3.0-or-later
#include "entrylookup.h"

#include <QList>

namespace announcer {

// Finds entries by exact caption and lists the group and caption pairs a name may mean. A caller
// tries the pairs from readings one after another, each as a separate search.
EntryLookup::Match EntryLookup::find(qsizetype count,
                                     const std::function<EntryView(qsizetype)>& entry,
                                     const QString& group, const QString& caption) {
    Match match;
    for (qsizetype i = 0; i < count; ++i) {
        const EntryView view = entry(i);
        if (view.caption != caption || (!group.isEmpty() && view.group != group))
            continue;
        if (view.isSound) {
            // An earlier program or document may have set otherOnly: a document "A" followed by a
            // clip "A" gives sound 1 and otherOnly false.
            match.sound = i;
            match.otherOnly = false;
            return match;
        }
        match.otherOnly = true;
    }
    return match;
}

QList<std::pair<QString, QString>> EntryLookup::readings(const QString& name) {
    QList<std::pair<QString, QString>> readings{{QString(), name}};
    for (qsizetype slash = name.indexOf(u'/'); slash >= 0; slash = name.indexOf(u'/', slash + 1)) {
        // A slash at either end would leave an empty part and is passed over. "A/B/C" adds {"A",
        // "B/C"} and {"A/B", "C"}.
        if (slash > 0 && slash + 1 < name.size())
            readings.append({name.left(slash), name.mid(slash + 1)});
    }
    return readings;
}

} // namespace announcer
