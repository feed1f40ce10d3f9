// SPDX-License-Identifier: GPL-3.0-or-later
#include "pnghandler.h"

#include <QIODevice>
#include <QImage>

#include <csetjmp>
#include <cstring>

#include <png.h>

namespace announcer {

namespace {

// Decodes a PNG image with libpng into a QImage of four bytes per pixel. read() loads the rest of
// the device into memory, checks the signature and hands decode() a libpng reader whose input
// comes from a Source cursor through readSource(). An error raised while decoding, running out of
// bytes included, passes through fail() and lands at the setjmp in decode(), so it reaches the
// caller as a plain false.
constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 SignatureSize = 8;

struct Source {
    const uchar* data;
    std::size_t size;
    std::size_t at;
};

void readSource(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // Comparing with the remainder cannot wrap, as at never passes size: with size 100 and at 96,
    // a request for 8 bytes finds 4 left and ends in png_error, which does not return.
    if (source->size - source->at < length)
        png_error(png, "cut short");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

void ignoreWarning(png_structp, png_const_charp) {}

//! A broken file is the caller's to report: read() returns false.
[[noreturn]] void fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

//! libpng reports errors by longjmp to here: nothing between it and libpng
//! has a destructor to skip, and image is only assigned whole.
bool decode(png_structp png, png_infop info, QImage& image) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    // Transparency may also come from a tRNS chunk, with no alpha bit in the colour type.
    const bool alpha =
        (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    // An opaque image gets a filler byte of 0xff, so its rows also have four bytes per pixel.
    if (!alpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png); // an ARGB32 pixel in memory: blue, green, red, alpha
#else
    png_set_swap_alpha(png);
#endif
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Rows are written straight into the scan lines, so the transformed row must fit exactly: a
    // width of 100 needs 400 bytes.
    if (width > 32768 || height > 32768 || png_get_rowbytes(png, info) != width * 4)
        return false;
    image = QImage(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return false;
    // An interlaced image takes several passes over the same rows, each adding pixels to what
    // earlier ones left there.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, image.scanLine(int(y)), nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool PngHandler::hasSignature(QIODevice* device) {
    return device && device->peek(SignatureSize) == QByteArray(Signature, SignatureSize);
}

bool PngHandler::canRead() const {
    return hasSignature(device());
}

bool PngHandler::read(QImage* image) {
    const QByteArray bytes = device() ? device()->readAll() : QByteArray();
    if (!bytes.startsWith(QByteArray(Signature, SignatureSize)))
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &fail, &ignoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    Source source{reinterpret_cast<const uchar*>(bytes.constData()), std::size_t(bytes.size()), 0};
    QImage decoded;
    // A null info skips decode() and still reaches the cleanup below.
    const bool ok =
        info && (png_set_read_fn(png, &source, &readSource), decode(png, info, decoded));
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (ok)
        *image = decoded;
    return ok;
}

} // namespace announcer
