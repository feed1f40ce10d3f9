// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharedlibrary.h"

#include <QTest>

#include <cstring>

using namespace announcer;

//! A library opened by name: its functions called, and a missing library or
//! function said in words that name it.
class TestSharedLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // zlib serves as the sample because zlibVersion takes no arguments and returns a text;
    // libz.so.1 has to be installed where the test runs.
    void functionsOfALibraryAreCalled() {
        SharedLibrary library("libz.so.1");
        const char* (*version)() = nullptr;
        library.resolve(version, "zlibVersion");
        // Asked after resolve, because a missing function also turns isLoaded false, as the
        // "function" row below expects. It must come before the call through the pointer.
        QVERIFY2(library.isLoaded(), qPrintable(library.error()));
        QVERIFY(version);
        QVERIFY(std::strlen(version()) > 0);
    }

    // NOLINTNEXTLINE(readability-identifier-naming): Qt Test finds the rows by this name
    void missingPartsAreNamed_data() {
        QTest::addColumn<QByteArray>("soname");
        QTest::addColumn<QByteArray>("symbol");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("library") << QByteArray("libannouncer-nowhere.so.7")
                                 << QByteArray("zlibVersion")
                                 << QStringList{u"无法打开程序库"_qs,
                                                u"libannouncer-nowhere.so.7"_qs};
        // Here the library itself opens and just the symbol is missing, yet the message must name
        // both.
        QTest::newRow("function") << QByteArray("libz.so.1") << QByteArray("zlib_nowhere")
                                  << QStringList{u"libz.so.1"_qs, u"zlib_nowhere"_qs};
    }
    void missingPartsAreNamed() {
        QFETCH(QByteArray, soname);
        QFETCH(QByteArray, symbol);
        QFETCH(QStringList, named);
        SharedLibrary library(soname.constData());
        // Starts as a non-null dummy, never called, to prove that resolve itself writes null on
        // failure. Starting from nullptr would pass even if resolve left the pointer alone.
        int (*function)() = reinterpret_cast<int (*)()>(1);
        library.resolve(function, symbol.constData());
        QVERIFY(!function);
        QVERIFY(!library.isLoaded());
        for (const QString& word : std::as_const(named))
            QVERIFY2(library.error().contains(word), qPrintable(library.error()));
    }
};

QTEST_GUILESS_MAIN(TestSharedLibrary)
#include "test_sharedlibrary.moc"
