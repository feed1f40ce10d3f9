// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace announcer {

//! A QR code (libqrencode, opened when the first code is drawn; error
//! correction level M) drawn black on white.
namespace QrCodeImage {

//! text as a QR code, each module scale pixels square, with the four-module
//! quiet zone around it; a null image when the text does not fit.
[[nodiscard]] QImage make(const QByteArray& text, int scale);

//! Why no code can be drawn at all (libqrencode cannot be opened), naming
//! the library; empty when codes can be drawn.
[[nodiscard]] QString unavailable();

} // namespace QrCodeImage

} // namespace announcer
