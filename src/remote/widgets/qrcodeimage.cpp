// SPDX-License-Identifier: GPL-3.0-or-later
#include "qrcodeimage.h"

#include "sharedlibrary.h"

#include <memory>

#include <qrencode.h>

namespace announcer::QrCodeImage {

namespace {

//! libqrencode, opened when the remote page's dialog first draws a code.
struct Qrencode {
    decltype(&::QRcode_encodeString) encodeString{};
    decltype(&::QRcode_free) free{};
    QString error; //!< naming the library when it or a function is missing

    static constexpr char Library[] = "libqrencode.so.4";

    void resolve(SharedLibrary& library) {
        library.resolve(encodeString, "QRcode_encodeString");
        library.resolve(free, "QRcode_free");
    }

    static const Qrencode& get() { return SharedLibrary::functions<Qrencode>(); }
};

} // namespace

QString unavailable() {
    return Qrencode::get().error;
}

QImage make(const QByteArray& text, int scale) {
    const Qrencode& lib = Qrencode::get();
    if (!lib.error.isEmpty())
        return {};
    const std::unique_ptr<QRcode, decltype(lib.free)> code(
        lib.encodeString(text.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), lib.free);
    if (!code || scale < 1)
        return {};
    constexpr int QuietZone = 4;
    const int modules = code->width + 2 * QuietZone;
    QImage image(modules * scale, modules * scale, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each module's byte: dark.
            if (!(code->data[y * code->width + x] & 1))
                continue;
            for (int dy = 0; dy < scale; ++dy) {
                uchar* line = image.scanLine((y + QuietZone) * scale + dy);
                std::fill_n(line + (x + QuietZone) * scale, scale, uchar(0));
            }
        }
    }
    return image;
}

} // namespace announcer::QrCodeImage
