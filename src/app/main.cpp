#include "tfrmmain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TFrmMain window{TFrmMainParts{}};
    window.show();
    return app.exec();
}
