#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

//! Writes content to path, making its folders; fails the running test when it cannot.
inline void WriteFile(const QString& path, const QByteArray& content = {}) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(content);
}
