// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the application icon at the sizes given:
//   render_icon FOLDER SIZE...          FOLDER/SIZExSIZE/apps/announcer.png,
//                                       for the desktop's icon theme;
//   render_icon --pixels FOLDER SIZE... FOLDER/announcer-SIZE.argb32, the
//                                       raw pixels (premultiplied ARGB32 in
//                                       this machine's byte order, rows one
//                                       after the other) that the program is
//                                       built with.
#include "appiconrenderer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

bool writePixels(const QImage& image, const QString& file) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const char*>(image.constScanLine(y));
        if (out.write(row, qint64(image.width()) * 4) != qint64(image.width()) * 4)
            return false;
    }
    return out.flush();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool pixels = args.size() > 1 && args[1] == u"--pixels"_qs;
    if (pixels)
        args.removeAt(1);
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: render_icon [--pixels] FOLDER SIZE...\n");
        return 2;
    }
    for (qsizetype i = 2; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        const QString folder =
            pixels ? args[1] : QStringLiteral("%1/%2x%2/apps").arg(args[1]).arg(size);
        const QString file = folder + (pixels ? QStringLiteral("/announcer-%1.argb32").arg(size)
                                              : QStringLiteral("/announcer.png"));
        bool written = ok && size > 0 && QDir().mkpath(folder);
        if (written) {
            const QImage image = announcer::renderAppIcon(size);
            written = pixels ? writePixels(image, file) : image.save(file, "PNG");
        }
        if (!written) {
            std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
