// SPDX-License-Identifier: GPL-3.0-or-later
#include "pnghandler.h"
#include "pngimageplugin.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImageReader>
#include <QImageWriter>
#include <QTest>

using namespace announcer;

namespace {

//! Qt's own reading of bytes (this test does not import the plug-in).
QImage qtRead(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    // The buffer is not opened here, since QImageReader opens a closed device itself; ourRead has
    // to do it by hand.
    QImageReader reader(&buffer, "png");
    return reader.read();
}

// Drives PngHandler directly, without QImageReader or a plug-in in between. The handler does not
// own its device, so the buffer is declared first and outlives it. The image is returned even when
// the read fails, which lets a caller check that it stayed null.
QImage ourRead(const QByteArray& bytes, bool* ok = nullptr) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    PngHandler handler;
    handler.setDevice(&buffer);
    QImage image;
    const bool read = handler.read(&image);
    if (ok)
        *ok = read;
    return image;
}

// The kind of PNG written follows from the format of the image, which is how the rows below get
// their palette, grey, 16-bit and one-bit files.
QByteArray pngBytes(const QImage& image) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return buffer.data();
}

// A width of 37 is no multiple of 8, so a one-bit row ends in a partly used byte (4 full bytes and
// 5 bits). Red reaches 36 * 7 = 252 and green 22 * 11 = 242; blue and alpha can pass 255 and are
// wrapped.
QImage gradient(QImage::Format format) {
    QImage image(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 11, (x * y) % 256, (x * 13 + y * 5) % 256));
    }
    return image.convertToFormat(format);
}

// The index (x + y) % 4 uses all four colours and stays inside the table. Their alpha values are
// 0, 255, 100 and 255, so full, partial and no transparency all occur.
QImage palette() {
    QImage image(16, 9, QImage::Format_Indexed8);
    image.setColorTable(
        {qRgba(0, 0, 0, 0), qRgb(255, 0, 0), qRgba(0, 128, 255, 100), qRgb(9, 9, 9)});
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x + y) % 4));
    }
    return image;
}

} // namespace

//! PNG files read by the program's own reader: the pixels Qt's reader gives,
//! in every kind of PNG, and broken files refused without a crash.
class TestPngReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // NOLINTNEXTLINE(readability-identifier-naming): Qt Test finds the rows by this name
    void samePixelsAsQt_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("RGBA") << pngBytes(gradient(QImage::Format_ARGB32));
        QTest::newRow("RGB") << pngBytes(gradient(QImage::Format_RGB32));
        QTest::newRow("palette, transparent entries") << pngBytes(palette());
        QTest::newRow("grey") << pngBytes(gradient(QImage::Format_Grayscale8));
        QTest::newRow("grey, 16 bits") << pngBytes(gradient(QImage::Format_Grayscale16));
        QTest::newRow("RGBA, 16 bits") << pngBytes(gradient(QImage::Format_RGBA64));
        QTest::newRow("one bit") << pngBytes(gradient(QImage::Format_Mono));
        // The desktop's own icons, as the voice list reads them.
        QDirIterator icons(u"/usr/share/icons/Adwaita"_qs,
                           {u"audio-x-generic.png"_qs, u"folder.png"_qs}, QDir::Files,
                           QDirIterator::Subdirectories);
        // Without this icon theme the loop adds no rows and the generated images above still run.
        while (icons.hasNext()) {
            QFile file(icons.next());
            if (file.open(QIODevice::ReadOnly))
                QTest::newRow(qPrintable(file.fileName())) << file.readAll();
        }
    }
    void samePixelsAsQt() {
        QFETCH(QByteArray, bytes);
        const QImage theirs = qtRead(bytes);
        QVERIFY(!theirs.isNull());
        bool ok = false;
        const QImage ours = ourRead(bytes, &ok);
        QVERIFY(ok);
        // Compared before the conversion below, which gives both images an alpha channel and would
        // hide a difference.
        QCOMPARE(ours.hasAlphaChannel(), theirs.hasAlphaChannel());
        // The two readers may hold the same pixels in different formats, so both are brought to
        // one. The 16-bit rows are thereby compared at 8 bits per channel.
        QCOMPARE(ours.convertToFormat(QImage::Format_ARGB32),
                 theirs.convertToFormat(QImage::Format_ARGB32));
    }

    // NOLINTNEXTLINE(readability-identifier-naming): Qt Test finds the rows by this name
    void brokenFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = pngBytes(gradient(QImage::Format_ARGB32));
        QByteArray flipped = good;
        // Changes 40 bytes from the middle on. XOR with a non-zero value alters each of them, and
        // the first write detaches the copy, so good stays intact.
        for (qsizetype i = flipped.size() / 2; i < flipped.size() / 2 + 40; ++i)
            flipped[i] = char(flipped[i] ^ 0x5a);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a PNG") << QByteArray("GIF89a and more bytes");
        QTest::newRow("signature only") << good.left(8);
        // The signature takes 8 bytes, the chunk length and type 4 each; 20 bytes leave 4 of the
        // header's 13 data bytes.
        QTest::newRow("cut in the header") << good.left(20);
        QTest::newRow("cut in the pixels") << good.left(good.size() / 2);
        QTest::newRow("pixels damaged") << flipped;
    }
    void brokenFilesAreRefused() {
        QFETCH(QByteArray, bytes);
        // Starts as the opposite of what is expected, so a value that was never set cannot pass.
        bool ok = true;
        const QImage image = ourRead(bytes, &ok);
        QVERIFY(!ok);
        // Even a file cut halfway through its pixels must not leave a partial picture.
        QVERIFY(image.isNull());
    }

    //! Asked for ".png" (the suffix Qt's reader asks about first) or for
    //! bytes that are a PNG; nothing else, and never to write.
    void thePlugInTakesPngOnly() {
        PngImagePlugin plugin;
        QBuffer png;
        png.setData(pngBytes(palette()));
        png.open(QIODevice::ReadOnly);
        QBuffer gif;
        gif.setData("GIF89a...");
        gif.open(QIODevice::ReadOnly);
        QCOMPARE(plugin.capabilities(&png, "png"), QImageIOPlugin::CanRead);
        // Without a format name the bytes decide, so the same call on the GIF data below gives
        // nothing.
        QCOMPARE(plugin.capabilities(&png, {}), QImageIOPlugin::CanRead);
        QCOMPARE(plugin.capabilities(&gif, {}), QImageIOPlugin::Capabilities{});
        // A wrong format name is refused although the bytes are a PNG.
        QCOMPARE(plugin.capabilities(&png, "jpg"), QImageIOPlugin::Capabilities{});
        // The queries must leave the position alone, or the handler created next would start
        // reading behind the signature.
        QCOMPARE(png.pos(), 0);
        // create() hands the handler to the caller. It is declared after the buffer, so it is
        // destroyed before the device it reads.
        const std::unique_ptr<QImageIOHandler> handler(plugin.create(&png, "png"));
        QImage image;
        QVERIFY(handler->read(&image));
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32),
                 palette().convertToFormat(QImage::Format_ARGB32));
    }
};

QTEST_GUILESS_MAIN(TestPngReader)
#include "test_pngreader.moc"
