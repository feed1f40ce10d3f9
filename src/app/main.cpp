#include "mpvengine.h"
#include "qtdialogs.h"
#include "tfrmmain.h"
#include "xdgdesktop.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <clocale>

// The program takes no command line and reads no environment variable of its
// own; a second copy runs independently of the first.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // libmpv refuses to start under a numeric locale other than "C".
    std::setlocale(LC_NUMERIC, "C");
    // Outside a desktop session no icon theme is chosen and every file gets
    // the same blank page; use the freedesktop theme installed with us then.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor") {
        for (const QString& path : QIcon::themeSearchPaths()) {
            if (QDir(path + u"/Adwaita"_qs).exists()) {
                QIcon::setThemeName(u"Adwaita"_qs);
                break;
            }
        }
    }

    TFrmMainParts parts;
    parts.desktop = std::make_shared<XdgDesktop>();
    parts.dialogs = std::make_shared<QtDialogs>();
    parts.mediaEngine = std::make_unique<MpvEngine>();

    TFrmMain FrmMain{std::move(parts)};
    FrmMain.show();
    const int code = app.exec();
    return code;
}
