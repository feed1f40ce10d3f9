// SPDX-License-Identifier: GPL-3.0-or-later
#include "mprisroot.h"

#include "icommandtarget.h"

namespace announcer {

// Answers media widgets with a fixed name and the menu entry given at construction, and passes
// Raise on to the command target, which must outlive this adaptor.
MprisRoot::MprisRoot(QObject* object, ICommandTarget& target, QString desktopEntry)
    : QDBusAbstractAdaptor(object)
    , m_target{target}
    , m_desktopEntry{std::move(desktopEntry)} {}

QString MprisRoot::Identity() const {
    return u"朔岚播报台"_qs;
}

QString MprisRoot::DesktopEntry() const {
    return m_desktopEntry;
}

void MprisRoot::Raise() {
    m_target.show();
}

} // namespace announcer
