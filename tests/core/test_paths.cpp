// SPDX-License-Identifier: GPL-3.0-or-later
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace announcer;

// Checks Paths in three groups: cutting a path's text into parts, telling an address from a path,
// and querying or changing the real file system. The first two are table driven: Qt Test runs the
// slot with the _data suffix first, then calls the plain slot once per row. Their rows are plain
// text, so nothing named there has to exist on disk. The last group builds its own files, links
// and pipe in a temporary directory and needs a file system that supports them.
class TestPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In each row folder + name gives back the path unchanged, so the folder keeps its trailing
    // separator. The extension is the tail of the name, with its dot and its letter case kept.
    void parts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("windows full") << "D:\\x\\y.exe"
                                      << ".exe"
                                      << "D:\\x\\"
                                      << "y.exe";
        QTest::newRow("linux full") << "/home/a/clip.WAV"
                                    << ".WAV"
                                    << "/home/a/"
                                    << "clip.WAV";
        // Both kinds of separator count and the last one of either kind cuts: here the "/" at
        // index 3 wins over the "\" at index 1.
        QTest::newRow("mixed separators") << "a\\b/c.mp3"
                                          << ".mp3"
                                          << "a\\b/"
                                          << "c.mp3";
        // A dot before the last separator belongs to the folder. A bare search for the last dot
        // would give ".b/c" as the extension.
        QTest::newRow("dot in folder only") << "a.b/c"
                                            << ""
                                            << "a.b/"
                                            << "c";
        // A colon ends the folder part too, so the cut falls after index 1 even without a slash.
        QTest::newRow("drive without separator") << "C:a.wav"
                                                 << ".wav"
                                                 << "C:"
                                                 << "a.wav";
        QTest::newRow("ends with separator") << "D:\\voice\\"
                                             << ""
                                             << "D:\\voice\\"
                                             << "";
        QTest::newRow("bare name") << "open.wav"
                                   << ".wav"
                                   << ""
                                   << "open.wav";
        // The extension starts at the last dot, hence ".bak" and not ".mp3.bak".
        QTest::newRow("double extension") << "song.mp3.bak"
                                          << ".bak"
                                          << ""
                                          << "song.mp3.bak";
        QTest::newRow("web address") << "http://x.example/a.mp3"
                                     << ".mp3"
                                     << "http://x.example/"
                                     << "a.mp3";
        // "/" is a separator here too, so the host is the file name.
        QTest::newRow("web host only") << "http://x.example"
                                       << ".example"
                                       << "http://"
                                       << "x.example";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
        QTest::newRow("root") << "E:\\y.exe"
                              << ".exe"
                              << "E:\\"
                              << "y.exe";
        // A leading dot counts like any other, so the name and the extension are the same text.
        QTest::newRow("dot file") << "/a/.hidden"
                                  << ".hidden"
                                  << "/a/"
                                  << ".hidden";
    }
    void parts() {
        QFETCH(QString, path);
        QTEST(Paths::extractFileExt(path), "ext");
        QTEST(Paths::extractFilePath(path), "folder");
        QTEST(Paths::extractFileName(path), "name");
    }

    // What stands before the first colon decides. The rows require more than one character there
    // (one letter is a drive), a letter at the start and no slash; capitals are accepted and "//"
    // after the colon is not needed.
    void isUrl_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("url");
        QTest::newRow("web address") << "http://x.example/" << true;
        QTest::newRow("capitals") << "HTTPS://X.EXAMPLE" << true;
        QTest::newRow("scheme without slashes") << "mailto:desk@x.example" << true;
        QTest::newRow("drive letter") << "c:\\voice\\" << false;
        QTest::newRow("drive and slash") << "D:/voice/" << false;
        QTest::newRow("absolute path") << "/home/a:b/" << false;
        QTest::newRow("colon later in a relative path") << "voice/a:b" << false;
        QTest::newRow("digit first") << "1x:y" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isUrl() {
        QFETCH(QString, text);
        QTEST(Paths::isUrl(text), "url");
    }

    void fileSystem() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString base = dir.path() + u'/';
        QFile file(base + u"a.wav"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Opening for writing has already created the file; it stays empty, as existence does not
        // depend on content.
        file.close();
        // The directory gets a .wav name on purpose, so that a check going by the suffix would be
        // caught.
        QVERIFY(QDir().mkdir(base + u"x.wav"_qs));
        QVERIFY(QFile::link(base + u"a.wav"_qs, base + u"link.wav"_qs));
        QVERIFY(QFile::link(base + u"x.wav"_qs, base + u"dirlink"_qs));
        // The first argument is the target, the second the link. "missing" is never created, which
        // leaves a link that leads nowhere.
        QVERIFY(QFile::link(base + u"missing"_qs, base + u"dangling"_qs));

        QVERIFY(Paths::fileExists(base + u"a.wav"_qs));
        QVERIFY(Paths::fileExists(base + u"link.wav"_qs));
        QVERIFY(!Paths::fileExists(base + u"x.wav"_qs));
        QVERIFY(!Paths::fileExists(base + u"dirlink"_qs));
        QVERIFY(!Paths::fileExists(base + u"dangling"_qs));
        QVERIFY(!Paths::fileExists(base + u"none.wav"_qs));
        QVERIFY(!Paths::fileExists(QString()));
        QVERIFY(!Paths::fileExists(u"http://example.com/a.mp3"_qs));
        // Only a regular file is a file: no FIFO, no device, no link to one.
        QVERIFY(::mkfifo(QFile::encodeName(base + u"fifo.wav"_qs).constData(), 0600) == 0);
        QVERIFY(QFile::link(base + u"fifo.wav"_qs, base + u"fifolink.wav"_qs));
        QVERIFY(QFile::link(u"/dev/zero"_qs, base + u"zero.wav"_qs));
        // Covers a pipe, a link to it, a link to a device and a device named directly; the message
        // tells which path failed.
        for (const QString& special : {base + u"fifo.wav"_qs, base + u"fifolink.wav"_qs,
                                       base + u"zero.wav"_qs, u"/dev/null"_qs})
            QVERIFY2(!Paths::fileExists(special), qPrintable(special));
        QVERIFY(Paths::directoryExists(base + u"dirlink"_qs));
        QVERIFY(!Paths::directoryExists(base + u"a.wav"_qs));
        // Backslashes reach the file system as "/".
        QVERIFY(Paths::fileExists(dir.path() + u"\\a.wav"_qs));

        // Two levels are missing at this point, so one call has to create both, and it has to
        // accept the trailing separator.
        QVERIFY(Paths::forceDirectories(base + u"tool\\自定义\\"_qs));
        // Looking the folder up with "/" proves that two nested folders were made, not one whose
        // name contains backslashes.
        QVERIFY(QFileInfo(base + u"tool/自定义"_qs).isDir());
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
