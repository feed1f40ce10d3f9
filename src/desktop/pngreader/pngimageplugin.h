// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImageIOPlugin>

namespace announcer {

//! The ".png" reader built into the program (PngHandler). Qt's reader asks a
//! plug-in that names a file's suffix before any other, so a PNG file is
//! read without the system's image format plug-ins being opened (Qt Svg and
//! the rest). Writing stays Qt's. The program imports it with
//! Q_IMPORT_PLUGIN(PngImagePlugin).
class PngImagePlugin final : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "pngimageplugin.json")
public:
    [[nodiscard]] Capabilities capabilities(QIODevice* device,
                                            const QByteArray& format) const override;
    [[nodiscard]] QImageIOHandler* create(QIODevice* device,
                                          const QByteArray& format = {}) const override;
};

} // namespace announcer
