// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

namespace announcer {

//! A QR code (libqrencode, error correction level M) drawn black on white.
namespace QrCodeImage {

//! text as a QR code, each module scale pixels square, with the four-module
//! quiet zone around it; a null image when the text does not fit.
[[nodiscard]] QImage make(const QByteArray& text, int scale);

} // namespace QrCodeImage

} // namespace announcer
