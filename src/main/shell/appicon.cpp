#include "appicon.h"

#include "appiconsizes.h"

namespace announcer {

QIcon MakeAppIcon() {
    QIcon icon;
    // Each file is read when its size is first asked for.
    for (const int size : AppIconSizes)
        icon.addFile(QStringLiteral(":/announcer/appicon/%1x%1/apps/announcer.png").arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace announcer
