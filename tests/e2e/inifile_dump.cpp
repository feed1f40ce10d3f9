// SPDX-License-Identifier: GPL-3.0-or-later
// Prints an INI file as the program's own reader sees it, as JSON: a list of
// sections, each {"name", "keys", "values"} in file order.
// Usage: inifile_dump FILE

#include "inifile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: inifile_dump FILE\n");
        return 2;
    }
    QJsonArray sections;
    for (const TIniFile::Section& section : TIniFile(QString::fromLocal8Bit(argv[1])).readAll()) {
        sections.append(QJsonObject{{u"name"_qs, section.name},
                                    {u"keys"_qs, QJsonArray::fromStringList(section.keys)},
                                    {u"values"_qs, QJsonArray::fromStringList(section.values)}});
    }
    const QByteArray json = QJsonDocument(sections).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    return 0;
}
