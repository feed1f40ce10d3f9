// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testfiles.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTest>

#include <initializer_list>

namespace announcer {

//! Writes an icon theme "hicolor" into folder whose "announcer" is a red
//! square at each of sizes (fixed-size application folders); fails the
//! running test when it cannot.
inline void WriteAppIconTheme(const QString& folder, std::initializer_list<int> sizes) {
    QByteArray index = "[Icon Theme]\nName=Hicolor\nDirectories=";
    QByteArray sections;
    QStringList directories;
    for (const int size : sizes) {
        const QString directory = u"%1x%1/apps"_qs.arg(size);
        directories << directory;
        sections += "\n[" + directory.toUtf8() + "]\nSize=" + QByteArray::number(size) +
                    "\nContext=Applications\nType=Fixed\n";
        const QString path = folder + u"/hicolor/"_qs + directory;
        QVERIFY(QDir().mkpath(path));
        QImage red(size, size, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(path + u"/announcer.png"_qs));
    }
    index += directories.join(u',').toUtf8() + "\n" + sections;
    WriteFile(folder + u"/hicolor/index.theme"_qs, index);
}

} // namespace announcer
