// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImageIOHandler>

namespace announcer {

//! Reads a PNG image with libpng, to the pixels Qt's own reader gives: no
//! gamma or colour profile applied, a palette, grey levels and a
//! transparent colour expanded, 16 bits a channel rounded to 8. The image is
//! Format_ARGB32 where the file has transparency, else Format_RGB32.
class PngHandler final : public QImageIOHandler {
public:
    //! Whether device's next bytes are the PNG signature (nothing is read).
    [[nodiscard]] static bool hasSignature(QIODevice* device);

    [[nodiscard]] bool canRead() const override;
    //! False, leaving image as it is, when the file is not a PNG image or
    //! is broken or cut short.
    bool read(QImage* image) override;
};

} // namespace announcer
