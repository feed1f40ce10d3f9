// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngimageplugin.h"

#include "pnghandler.h"

namespace announcer {

// Tells Qt when this reader applies and creates its handler: a given format is judged by name
// alone, while an empty one needs a readable device whose next bytes, only peeked at, are the PNG
// signature.
QImageIOPlugin::Capabilities PngImagePlugin::capabilities(QIODevice* device,
                                                          const QByteArray& format) const {
    if (format == "png")
        return CanRead;
    if (format.isEmpty() && device && device->isReadable() && PngHandler::hasSignature(device))
        return CanRead;
    return {};
}

QImageIOHandler* PngImagePlugin::create(QIODevice* device, const QByteArray& format) const {
    auto* handler = new PngHandler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? QByteArray("png") : format);
    return handler;
}

} // namespace announcer
