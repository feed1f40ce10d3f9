#include "mprisroot.h"

#include "icommandtarget.h"

namespace announcer {

MprisRoot::MprisRoot(QObject* object, ICommandTarget& target)
    : QDBusAbstractAdaptor(object)
    , m_target{target} {}

QString MprisRoot::Identity() const {
    return u"朔岚播报台"_qs;
}

QString MprisRoot::DesktopEntry() const {
    return u"announcer"_qs;
}

void MprisRoot::Raise() {
    m_target.show();
}

} // namespace announcer
